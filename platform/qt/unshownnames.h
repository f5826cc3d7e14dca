// Names the file dialog cannot show. The toolkit reads file names as UTF-8 and leaves out any
// that is not (a name an older system wrote in Windows-1252, say), so such a file is missing from
// the list without a word; a note under the list says how many the folder holds.
#pragma once

class QFileDialog;

// Adds the note to a dialog not shown yet; it follows the folder the dialog is in.
void AddUnshownNamesNote(QFileDialog& dialog);
