#include "core/versefilehelper.h"

#include "platform/filedialog.h"
#include "platform/base/wincodes.h"

BOOL CVerseFileHelper::ChooseVerseFile(CString& str, BOOL bOpen, LPCSTR pszFolder)
{
    // A folder as the initial name opens the dialog in it, with no name chosen yet.
    CFileDialog dlg(bOpen, ".tum", pszFolder, OFN_OVERWRITEPROMPT, "Tumo Verse Files (*.tum)|*.tum||");
    if (dlg.DoModal() == IDOK) {
        str = dlg.GetPathName();
        return TRUE;
    }
    return FALSE;
}
