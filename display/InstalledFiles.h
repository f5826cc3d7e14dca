// Where the files installed with this Tumo are: beside the running program, wherever its prefix
// is (<prefix>/bin/tumo, <prefix>/libexec/tumo, <prefix>/share/tumo), or in the build it runs
// from.
#pragma once

#include <string>

#include "platform/base/cstring.h"

// The launcher the desktop runs (it starts Tumo in its settings folder): the one installed with
// `program`, or the one the build was configured for where there is none beside it.
std::string LauncherFor(const std::string& program);
CString LauncherPath();

// The folder of the sample verse files installed with `program`, else the build's; empty when
// neither is there.
std::string SamplesFolderFor(const std::string& program);
CString SamplesFolder();
