// What the tests of Add From File and the search share: the road from the main window through
// the editor into the Add From File window, and small verse files.
#pragma once

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/windows/fixture.h"

class AddFromFileTest : public WindowTest {
protected:
    // Main window, File > Setup: runs `inEditor` in the editor, then closes the editor with
    // CLOSE, answering "Save changes?" with No when `changed` says it must ask, and quits.
    void RunEditor(const std::function<void(HWND)>& inEditor, bool changed);
    // In the editor: File > Add From File with `inWindow` run in the window; it must end it.
    void AddFromFile(HWND editor, std::function<void(HWND)> inWindow);
    // The editor opens the window, runs `inWindow` in it, then closes the editor as RunEditor.
    void RunAddFromFile(std::function<void(HWND)> inWindow, bool editorChanged = false);

    // File > Open of the window or the editor, answered with `path`.
    void Open(HWND h, const std::string& path);
    // Picks the entries of a list as the mouse does: the first with a plain click, the others
    // with Ctrl held.
    void Pick(HWND h, int id, const std::vector<int>& indexes);
    // The selected entries of an extended-selection list, as LB_GETSELITEMS gives them.
    std::vector<int> Selected(HWND h, int id);
    // Double-clicks entry `index` and expects a box with `text` captioned `caption`.
    void ExpectView(HWND h, int id, int index, const std::string& text, const std::string& caption);

    // The references and texts of a verse file as the reader gives them; empty when it is no
    // verse file.
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    static Pairs ReadBack(const std::string& path);
    static Pairs PairsOf(const std::vector<TestVerse>& verses);
};

std::string AddLabel(int count);  // "%i Verses: (double click to view)"

#ifdef TUMO_HAVE_SWORD
// Points the SWORD library at a folder of no modules while it lives.
class NoBibles {
public:
    explicit NoBibles(const std::string& folder) : m_old(Get("SWORD_PATH")), m_oldHome(Get("HOME"))
    {
        std::system(("mkdir -p '" + folder + "/mods.d'").c_str());
        setenv("SWORD_PATH", folder.c_str(), 1);
        setenv("HOME", folder.c_str(), 1);
    }
    ~NoBibles()
    {
        Restore("SWORD_PATH", m_old);
        Restore("HOME", m_oldHome);
    }

private:
    static std::optional<std::string> Get(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Restore(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    std::optional<std::string> m_old, m_oldHome;
};
#endif
