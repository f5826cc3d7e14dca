// The user's autostart entry for Tumo, $XDG_CONFIG_HOME/autostart/org.tumo.Tumo.desktop
// (~/.config when XDG_CONFIG_HOME is not an absolute path): the desktop starts Tumo in the tray
// at login while it is there.
#pragma once

#include "platform/base/cstring.h"

CString AutostartPath();
bool StartsAtLogin();
// Writes the entry (running the installed launcher with --tray) or removes it; false when that
// could not be done.
bool SetStartAtLogin(bool on);
