/*
 * Exercises the part of a file dialog that needs no window: parsing filters, completing names,
 * deciding what a typed name leads to, listing a folder and recording the accepted files. A test
 * configures a model through its setters and then asks it one question. The default extension, the
 * options and the folder work together in Decide, which returns a kind, a full name and a message
 * for the user. Tests that touch the disk run in a temporary folder.
 */
#include "platform/ui/models/FileDialogModel.h"

#include "platform/rtl/Files.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using FileDialogFolder = TempFolderTest;

}  // namespace

TEST(FileDialogModel, FilterPairsSplitIntoNamesAndTrimmedMasks)
{
    // Names and mask lists alternate between the bars. Masks are split at semicolons, trimmed and
    // dropped when blank, so "*.drl; *.txt ;" yields two. A last name without a mask part is
    // dropped, while a name with an empty mask part stays with no masks.
    const struct {
        AnsiString filter;
        std::vector<TFileFilter> expected;
    } cases[] = {
        {"Files (*.*)|*.*", {{"Files (*.*)", {"*.*"}}}},
        {"HPGL Files|*.plt;*.PLT;*.hpgl;*.HPGL", {{"HPGL Files", {"*.plt", "*.PLT", "*.hpgl", "*.HPGL"}}}},
        {"Drill|*.drl; *.txt ;|All|*", {{"Drill", {"*.drl", "*.txt"}}, {"All", {"*"}}}},
        {"Named only|*.a|Dangling", {{"Named only", {"*.a"}}}},
        {"", {}},
        {"Empty||Next|*.b", {{"Empty", {}}, {"Next", {"*.b"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(ParseFileFilter(c.filter), c.expected);
    }
    TFileDialogModel dialog;
    dialog.SetFilter("A|*.a|B|*.b;*.c");
    // The index counts from 1. One beyond the last pair, such as 7 of 2, falls back to the first
    // pair, and without a filter the mask matches everything.
    dialog.SetFilterIndex(2);
    EXPECT_EQ(dialog.CurrentMasks(), (std::vector<AnsiString>{"*.b", "*.c"}));
    dialog.SetFilterIndex(7);
    EXPECT_EQ(dialog.CurrentMasks(), (std::vector<AnsiString>{"*.a"}));
    dialog.SetFilter("");
    EXPECT_EQ(dialog.CurrentMasks(), (std::vector<AnsiString>{"*"}));
}

TEST(FileDialogModel, DefaultExtensionGoesOnlyOnNamesWithoutOne)
{
    // The extension may be given with or without its dot. Only a dot in the last part of the path
    // counts as an extension, so "dir.v2/job" still gets one, and the default ".*" adds nothing.
    const struct {
        AnsiString defaultExt;
        AnsiString name;
        AnsiString expected;
    } cases[] = {
        {".qvx", "job", "job.qvx"},
        {"qvx", "job", "job.qvx"},
        {".qvx", "job.nc", "job.nc"},
        {".qvx", "dir.v2/job", "dir.v2/job.qvx"},
        {".*", "job", "job"},
        {"", "job", "job"},
        {".drl", "/tmp/holes", "/tmp/holes.drl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.defaultExt + " " + c.name);
        TFileDialogModel dialog;
        dialog.SetDefaultExt(c.defaultExt);
        EXPECT_EQ(dialog.WithDefaultExt(c.name), c.expected);
    }
}

TEST_F(FileDialogFolder, OptionsDecideOnTheChosenName)
{
    MakeFile(Path("old.qvx"), "G0 X1\r\n");
    ASSERT_TRUE(CreateDir(Path("sub")));
    // The extension is added before the disk is asked, so "old" finds old.qvx. An existing folder
    // is recognised without it: "sub" opens the folder. The overwrite question is for saving
    // alone, a blank name is refused without a message, and "sub/../new" is resolved to the plain
    // path.
    const struct {
        bool forSave;
        TOpenOptions options;
        AnsiString name;
        TFileDecisionKind kind;
        AnsiString fileName;
        AnsiString message;
    } cases[] = {
        {true,
         {ofOverwritePrompt},
         "old",
         fdAskOverwrite,
         Path("old.qvx"),
         Path("old.qvx") + " already exists.\nDo you want to replace it?"},
        {true, {}, "old", fdAccept, Path("old.qvx"), ""},
        {true, {ofOverwritePrompt}, "new", fdAccept, Path("new.qvx"), ""},
        {false, {ofOverwritePrompt}, "old.qvx", fdAccept, Path("old.qvx"), ""},
        {false,
         {ofFileMustExist},
         "missing",
         fdRefuse,
         Path("missing.qvx"),
         Path("missing.qvx") + "\nFile not found.\nCheck the file name and try again."},
        {true,
         {ofPathMustExist},
         "nowhere/x",
         fdRefuse,
         Path("nowhere/x.qvx"),
         Path("nowhere/x.qvx") + "\nPath does not exist.\nCheck the path and try again."},
        {true, {ofPathMustExist}, "sub/../new", fdAccept, Path("new.qvx"), ""},
        {false, {ofFileMustExist}, "sub", fdOpenFolder, Path("sub"), ""},
        {false, {ofFileMustExist}, "   ", fdRefuse, "", ""},
        {false, {ofFileMustExist}, Path("old.qvx"), fdAccept, Path("old.qvx"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFileDialogModel dialog(c.forSave);
        dialog.SetFolder(folder);
        dialog.SetDefaultExt(".qvx");
        dialog.SetOptions(c.options);
        const TFileDecision decision = dialog.Decide(c.name);
        EXPECT_EQ(decision.Kind, c.kind);
        EXPECT_EQ(decision.FileName, c.fileName);
        EXPECT_EQ(decision.Message, c.message);
    }
}

TEST_F(FileDialogFolder, ListingShowsFoldersFirstThenFilesOfTheChosenFilter)
{
    for (const char* name : {"b.plt", "A.PLT", "c.hpgl", "notes.txt", "noext", ".hidden.plt"})
        MakeFile(Path(name), "x");
    ASSERT_TRUE(CreateDir(Path("zeta")));
    ASSERT_TRUE(CreateDir(Path("Alpha")));
    TFileDialogModel dialog;
    dialog.SetFolder(folder);
    dialog.SetFilter("HPGL Files|*.plt;*.hpgl|Files (*.*)|*.*");
    // The mask *.plt also takes A.PLT, so case doesn't matter in matching. The folders appear
    // although no mask fits them, and the hidden file is left out although one does.
    EXPECT_EQ(dialog.ListFolder(),
              (std::vector<TFolderEntry>{
                  {"Alpha", true}, {"zeta", true}, {"A.PLT", false}, {"b.plt", false}, {"c.hpgl", false}}));
    dialog.SetFilterIndex(2);
    // Two folders and five files: *.* takes "noext" too, which has no dot. The hidden file becomes
    // the eighth entry once the option is set.
    EXPECT_EQ(dialog.ListFolder().size(), 7u);
    dialog.SetOptions({ofForceShowHidden});
    EXPECT_EQ(dialog.ListFolder().size(), 8u);
}

TEST(FileDialogModel, AcceptSetsTheNamesAndTheExtensionFlag)
{
    TFileDialogModel dialog(true);
    dialog.SetDefaultExt(".qvx");
    // The comparison with the default extension ignores case, so .QVX doesn't raise the flag.
    dialog.Accept({"/data/a.QVX"});
    EXPECT_FALSE(dialog.Options().Contains(ofExtensionDifferent));
    // With several files FileName gives the first, and Files holds them all.
    dialog.Accept({"/data/a.nc", "/data/b.nc"});
    EXPECT_TRUE(dialog.Options().Contains(ofExtensionDifferent));
    EXPECT_EQ(dialog.FileName(), "/data/a.nc");
    EXPECT_EQ(dialog.Files().size(), 2u);
    EXPECT_FALSE(dialog.ShowReadOnly());
}
