// Access keys of the shipped menus and dialog templates: pressing a letter must reach
// one item, so no two items of one menu level (also with the texts the program gives an
// item while it runs), and no two controls of one dialog together with the buttons its
// frame adds, share a key.
#include "language/LanguageScriptSet.h"
#include "language/SourceTextIds.h"
#include "support/AccessKeyText.h"

#include "framework/core/WinStyles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Texts by key; a key with more than one text is a clash.
using KeyTexts = std::map<char, std::vector<std::string>>;

void AddKey(KeyTexts& keys, const std::string& text)
{
    if (const std::optional<char> key = AccessKey(text)) keys[*key].push_back(text);
}

std::string Clashes(const std::string& where, const KeyTexts& keys)
{
    std::string clashes;
    for (const auto& [key, texts] : keys) {
        if (texts.size() < 2) continue;
        clashes += "\n  " + where + ": '" + std::string(1, key) + "' in";
        for (const std::string& text : texts) clashes += " \"" + text + "\"";
    }
    return clashes;
}

// Command id -> the texts its menu item takes while the program runs.
using RunningTexts = std::map<UINT, std::vector<std::string>>;

// The keys of a menu level, with one item's text replaced (none when replaced is null).
KeyTexts LevelKeys(const std::vector<MenuItemTemplate>& items, const MenuItemTemplate* replaced,
                   const std::string& replacement)
{
    KeyTexts keys;
    for (const MenuItemTemplate& item : items) {
        if (!item.separator) AddKey(keys, &item == replaced ? replacement : item.text);
    }
    return keys;
}

std::string MenuClashes(const std::string& where, const std::vector<MenuItemTemplate>& items,
                        const RunningTexts& running)
{
    std::string clashes = Clashes(where, LevelKeys(items, nullptr, {}));
    for (const MenuItemTemplate& item : items) {
        if (item.popup) clashes += MenuClashes(where + " > " + item.text, item.children, running);
        const auto texts = running.find(item.id);
        if (item.popup || item.separator || texts == running.end()) continue;
        for (const std::string& text : texts->second)
            clashes += Clashes(where + " while \"" + item.text + "\" reads \"" + text + "\"", LevelKeys(items, &item, text));
    }
    return clashes;
}

// A function's body: from its opening brace after `from` to its closing one.
std::string_view Body(const std::string& text, std::size_t from)
{
    const std::size_t open = std::min(text.find('{', from), text.size());
    std::size_t at = open;
    for (int depth = 0; at < text.size(); ++at) {
        if (text[at] == '{') ++depth;
        if (text[at] == '}' && --depth == 0) break;
    }
    return std::string_view(text).substr(open, at - open);
}

int LineAt(const std::string& text, const char* at)
{
    return 1 + int(std::count(text.data(), at, '\n'));
}

// The texts the program's update handlers give menu items: a handler that hands a text
// to SetText gives its item every string it loads.
RunningTexts TextsGivenWhileRunning(const LanguageScriptSet& language)
{
    const std::vector<SourceFile> files = ReadSourceFolders(SourceRoot(), {"app", "dialogs", "device", "framework"});
    const SourceTextIds scan(files);
    std::map<std::string, UINT> commandIds;                 // named constant -> id
    std::map<std::string, std::set<std::string>> handlers; // update handler -> the commands it serves
    const std::regex constant(R"(constexpr\s+UINT\s+(\w+)\s*=\s*(\d+)\s*;)");
    const std::regex update(R"(ON_UPDATE_COMMAND_UI\s*\(\s*(\w+)\s*,\s*(\w+)\s*\))");
    for (const SourceFile& file : files) {
        for (std::sregex_iterator m(file.text.begin(), file.text.end(), constant), end; m != end; ++m)
            commandIds[(*m)[1]] = UINT(std::stoul((*m)[2]));
        for (std::sregex_iterator m(file.text.begin(), file.text.end(), update), end; m != end; ++m)
            handlers[(*m)[2]].insert((*m)[1]);
    }
    RunningTexts running;
    const std::regex definition(R"(::(\w+)\s*\(\s*CCmdUI\s*\*)");
    for (const SourceFile& file : files) {
        for (std::sregex_iterator m(file.text.begin(), file.text.end(), definition), end; m != end; ++m) {
            const auto served = handlers.find((*m)[1]);
            if (served == handlers.end()) continue;
            const std::string_view body = Body(file.text, std::size_t(m->position()));
            if (body.find("SetText") == std::string_view::npos) continue;
            const int first = LineAt(file.text, body.data());
            const int last = LineAt(file.text, body.data() + body.size());
            std::vector<std::string> texts;
            for (const TextIdUse& use : scan.Uses()) {
                if (use.kind != ResourceKind::kString || use.file != file.name || use.line < first || use.line > last) continue;
                if (const std::string* text = language.Find(use.id)) texts.push_back(*text);
            }
            for (const std::string& command : served->second) {
                if (const auto id = commandIds.find(command); id != commandIds.end())
                    running[id->second].insert(running[id->second].end(), texts.begin(), texts.end());
            }
        }
    }
    return running;
}

// The buttons a property sheet or a wizard puts below each of its pages. A page of a
// wizard names the wizard in its caption; the other pages belong to sheets.
std::vector<std::string> FrameButtons(const DialogTemplate& dialog)
{
    if (!(dialog.style & WS_CHILD) || dialog.caption.empty()) return {};
    if (dialog.caption.find("Wizard") != std::string::npos) return {"< &Back", "&Next >", "Finish", "Cancel", "Help"};
    return {"OK", "Cancel", "&Apply", "Help"};
}

TEST(AccessKeysTest, NoTwoItemsOfAMenuLevelShareAKey)
{
    const LanguageScriptSet language;
    ASSERT_TRUE(language.Loaded()) << language.Error();
    ASSERT_FALSE(language.Resources().Menus().empty());
    const RunningTexts running = TextsGivenWhileRunning(language);
    ASSERT_FALSE(running.empty()) << "no update handler found that gives a menu item its text";
    std::string clashes;
    for (const auto& [id, menu] : language.Resources().Menus())
        clashes += MenuClashes("menu " + std::to_string(id), menu.items, running);
    EXPECT_TRUE(clashes.empty()) << clashes;
}

TEST(AccessKeysTest, NoTwoControlsOfADialogOrPageWithItsFrameButtonsShareAKey)
{
    const LanguageScriptSet language;
    ASSERT_TRUE(language.Loaded()) << language.Error();
    ASSERT_FALSE(language.Resources().Dialogs().empty());
    std::string clashes;
    for (const auto& [id, dialog] : language.Resources().Dialogs()) {
        KeyTexts keys;
        for (const DialogItemTemplate& item : dialog.items) AddKey(keys, item.text);
        for (const std::string& button : FrameButtons(dialog)) AddKey(keys, button);
        clashes += Clashes("dialog " + std::to_string(id) + " \"" + dialog.caption + "\"", keys);
    }
    EXPECT_TRUE(clashes.empty()) << clashes;
}

TEST(AccessKeysTest, KeyIsTheLetterAfterASingleAmpersand)
{
    EXPECT_EQ(AccessKey("E&xit"), 'x');
    EXPECT_EQ(AccessKey("&Open...\tCtrl+O"), 'o');
    EXPECT_EQ(AccessKey("Save && &close"), 'c');
    EXPECT_EQ(AccessKey("Fields && pairs"), std::nullopt);
    EXPECT_EQ(AccessKey("Recent file"), std::nullopt);
}

} // namespace
