/*
 * Runs the wide-text open and save dialogs with scripted actions in place of a user. A test queues
 * what will be typed, selected or cancelled, and where needed the answer to a message box, then
 * calls Execute and compares the file names, options and events with what it expects. The queue
 * must be filled first, because Execute returns only when the dialog is done. The dialogs start in
 * a temporary folder that holds one file, job.qvx, and expected paths are built from that folder.
 * The last test reads a dialog from a form description instead of running it.
 */
#include "controls/framework/ZvUnicodeDialogs.h"

#include "controls/foundation/ZvUnicode.h"
#include "platform/classes/FormReader.h"
#include "platform/rtl/Strings.h"
#include "tests/controls/framework/FrameworkTest.h"
#include "tests/support/ScriptedFileDialog.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <fstream>

namespace {

// The literals are UTF-8, so umlauts and dashes must be decoded before they are compared with the
// dialogs' wide texts.
WideString W(const AnsiString& Utf8) { return UTF8Decode(Utf8); }

class ZvUnicodeDialogsTest : public FrameworkTest {
protected:
    // The unnamed stream closes at the end of the statement, so the file is complete on disk
    // before a dialog looks for it.
    ZvUnicodeDialogsTest() { std::ofstream(folder_.Path("job.qvx")) << "x"; }

    template <class D>
    D* NewDialog()
    {
        auto* dialog = new D(Application);
        // The fixture deletes the dialog, and callers only borrow the pointer. D must derive from
        // TOpenDialog to fit this list.
        dialogs_.emplace_back(dialog);
        dialog->SetInitialDir(W(Folder()));
        dialog->SetFilter(W("Jobs (*.qvx)|*.qvx|All files|*"));
        return dialog;
    }
    AnsiString Folder() const { return folder_.Path(); }
    AnsiString Path(const AnsiString& Name) const { return folder_.Path() + "/" + Name; }

    TScriptedFileDialog script;
    TScriptedMessageBox boxes;

private:
    TTempFolder folder_;
    // Declared last and so destroyed first, while the folder and both scripts still exist.
    std::vector<std::unique_ptr<TOpenDialog>> dialogs_;
};

TEST_F(ZvUnicodeDialogsTest, DefaultExtensionIsAppendedOnlyToNamesWithoutOne)
{
    struct TCase {
        const char* DefaultExt;
        const char* Typed;
        const char* Expected;
    };
    // The default works with or without its leading dot, and ".*" adds nothing. In "a.b/job" the
    // dot belongs to the folder, so the name counts as having no extension.
    const TCase cases[] = {
        {".qvx", "job", "job.qvx"},  {".qvx", "job.nc", "job.nc"}, {".qvx", "a.b/job", "a.b/job.qvx"},
        {"qvx", "job", "job.qvx"},   {"qvx", "job.nc", "job.nc"},  {"qvx", "a.b/job", "a.b/job.qvx"},
        {".*", "job", "job"},        {".*", "job.nc", "job.nc"},   {".*", "a.b/job", "a.b/job"},
        {".drl", "job", "job.drl"},  {".drl", "job.nc", "job.nc"}, {".drl", "a.b/job", "a.b/job.drl"},
    };
    TZvSaveDialog* dialog = NewDialog<TZvSaveDialog>();
    for (const TCase& c : cases) {
        dialog->SetDefaultExt(W(c.DefaultExt));
        script.Type({c.Typed});
        ASSERT_TRUE(dialog->Execute()) << c.DefaultExt << " " << c.Typed;
        EXPECT_EQ(dialog->FileName(), W(Path(c.Expected))) << c.DefaultExt << " " << c.Typed;
        EXPECT_EQ(dialog->DefaultExt(), W(c.DefaultExt)) << "the stored text stays as set";
    }
}

TEST_F(ZvUnicodeDialogsTest, LongPathsAndNonAsciiTextsPassWhole)
{
    TZvSaveDialog* dialog = NewDialog<TZvSaveDialog>();
    dialog->SetTitle(W("Auftrag speichern – Größe"));
    dialog->SetFilter(W("Aufträge (*.qvx)|*.qvx"));
    dialog->SetDefaultExt(W(".qvx"));
    AnsiString longName;
    // Five folder names of 59 letters and a slash make 300 characters, well past the classic
    // Windows limit of 260 for a path.
    for (int i = 0; i < 5; ++i) longName += AnsiString(59, static_cast<char>('a' + i)) + "/";
    longName += "job";  // 303 characters under the folder
    script.Type({longName});
    // Both names are queued before the first run; each Execute takes the next one.
    script.Type({"Größe"});
    ASSERT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->FileName(), W(Path(longName + ".qvx")));
    ASSERT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->FileName(), W(Path("Größe.qvx")));
    // One entry after two runs: the second run replaces the list and does not add to it.
    ASSERT_EQ(dialog->Files()->Count(), 1);
    EXPECT_EQ(dialog->Files()->Strings(0), W(Path("Größe.qvx")));
    EXPECT_EQ(script.Shown()[1].Title, "Auftrag speichern – Größe");
    EXPECT_EQ(script.Shown()[1].Filter, "Aufträge (*.qvx)|*.qvx");
}

TEST_F(ZvUnicodeDialogsTest, OverwriteQuestionAndExtensionDifferent)
{
    TZvSaveDialog* dialog = NewDialog<TZvSaveDialog>();
    dialog->SetDefaultExt(W(".qvx"));
    // ofReadOnly is set beforehand so that the test can see whether a run clears it.
    dialog->SetOptions(TOpenOptions{ofOverwritePrompt, ofHideReadOnly, ofEnableSizing, ofReadOnly});
    boxes.Answer(IDYES);
    // The extension must be added before the check for an existing file: "job" alone does not
    // exist, but job.qvx does.
    script.Type({"job"});
    ASSERT_TRUE(dialog->Execute());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, Path("job.qvx") + " already exists.\nDo you want to replace it?");
    EXPECT_FALSE(dialog->Options().Contains(ofExtensionDifferent));
    EXPECT_TRUE(dialog->Options().Contains(ofReadOnly)) << "there is no read-only box to clear it";
    // No answer is queued for this name, as the folder has no job.nc to overwrite. Its extension
    // differs from the default, which sets the flag.
    script.Type({"job.nc"});
    ASSERT_TRUE(dialog->Execute());
    EXPECT_TRUE(dialog->Options().Contains(ofExtensionDifferent));
}

TEST_F(ZvUnicodeDialogsTest, CanCloseSeesTheNamesOnlyWhileItRuns)
{
    TZvOpenDialog* dialog = NewDialog<TZvOpenDialog>();
    std::vector<WideString> during;
    Integer asked = 0;
    dialog->OnCanClose = TCloseQueryEvent::Bind([&](TObject*, bool& CanClose) {
        // The count is checked first, so an empty list gives an empty string in the record and no
        // bad index.
        during.push_back(dialog->Files()->Count() == 1 ? dialog->Files()->Strings(0) : WideString());
        // Refuses the first time (1 > 1 is false) and agrees the second time (2 > 1), across both
        // runs of the dialog.
        CanClose = ++asked > 1;
    });
    script.Type({"job.qvx"});
    // A refusal keeps the dialog up, so the script needs a further step to end the first run.
    script.Cancel();
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(dialog->Files()->Count(), 0) << "emptied after a refusal";
    EXPECT_EQ(dialog->FileName(), WideString());
    script.Type({"job.qvx"});
    ASSERT_TRUE(dialog->Execute());
    EXPECT_EQ(during, (std::vector<WideString>{W(Path("job.qvx")), W(Path("job.qvx"))}));
    ASSERT_EQ(dialog->Files()->Count(), 1);
    EXPECT_EQ(dialog->FileName(), W(Path("job.qvx")));
}

TEST_F(ZvUnicodeDialogsTest, FileNameWhileUpIsTheChosenPathAndCancelChangesNothing)
{
    TZvOpenDialog* dialog = NewDialog<TZvOpenDialog>();
    // The stored name and filter index differ from what the script picks, so a value leaking out
    // of the cancelled run would show.
    dialog->SetFileName(W("stored.qvx"));
    dialog->SetFilterIndex(1);
    std::vector<WideString> seen;
    dialog->OnSelectionChange = TNotifyEvent::Bind([&](TObject*) { seen.push_back(dialog->FileName()); });
    script.Select("job.qvx");
    script.ChooseType(2);
    script.Cancel();
    EXPECT_FALSE(dialog->Execute());
    // While the dialog is up the name is the full path of the selection, although only "job.qvx"
    // was selected.
    EXPECT_EQ(seen, std::vector<WideString>{W(Path("job.qvx"))});
    EXPECT_EQ(dialog->FileName(), W("stored.qvx"));
    EXPECT_EQ(dialog->GetFileName(), W("stored.qvx"));
    EXPECT_EQ(dialog->FilterIndex(), 1);
    EXPECT_EQ(dialog->Files()->Count(), 0);
    // The test never sets the options, so these are the starting ones, unchanged by the cancelled
    // run.
    EXPECT_EQ(dialog->Options(), (TOpenOptions{ofHideReadOnly, ofEnableSizing}));
}

TEST_F(ZvUnicodeDialogsTest, DescriptionsSetTheWideTextsAlsoFromUtf7)
{
    AnsiString title;
    // The two calls differ in the third argument, which decides whether the text gets its marker.
    // UTF-7 is plain ASCII, so the result can stand in a quoted string of the description.
    WideToUTF7(W("Öffnen"), false, true, title);
    AnsiString unmarked;
    WideToUTF7(W("Filter"), false, false, unmarked);
    const AnsiString text = "object Form1: TForm\n"
                            "  object SaveDialog1: TZvSaveDialog\n"
                            "    DefaultExt = '.qvx'\n"
                            "    Options = [ofOverwritePrompt, ofHideReadOnly, ofEnableSizing]\n"
                            "    TitleUTF7 = '" + title + "'\n"
                            "    FilterUTF7 = '" + unmarked + "'\n"
                            "  end\n"
                            "end\n";
    auto* form = new TForm(Application);
    ReadFormDescription(form, text, "dialogs");
    auto* dialog = dynamic_cast<TZvSaveDialog*>(form->FindComponent("SaveDialog1"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->DefaultExt(), W(".qvx"));
    EXPECT_EQ(dialog->Title(), W("Öffnen"));
    EXPECT_EQ(dialog->Filter(), WideString()) << "a text without the marker is not taken";
    EXPECT_TRUE(dialog->Options().Contains(ofOverwritePrompt));
    EXPECT_EQ(dialog->PackageCode(), 17);
    // If the assertion above ends the test early, the form still belongs to Application.
    form->Free();
}

}  // namespace
