#include "display/VerseApp.h"
#include "res/templates.h"

// The one application object.
CVerseApp theApp;

int main(int argc, char** argv)
{
    AfxSetResourceModule(&g_tumoResources);
    return AfxWinMain(argc, argv);
}
