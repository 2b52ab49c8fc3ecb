/*
 * Tests the open and save dialogs at three levels: whole runs of Execute against scripted input,
 * the plain functions for captions and file name splitting, and the chooser window under injected
 * clicks and keys. The fixture makes a temporary folder with known contents and owns the dialogs.
 * Scripted input and message box answers are queued before Execute, because it returns when the
 * dialog has closed. The chooser tests show the window without Execute, so they read the outcome
 * from ModalResult and from the dialog's properties.
 */
#include "platform/ui/stdctrls/FileDialogs.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Streams.h"
#include "platform/ui/VirtualKeys.h"
#include "tests/platform/ui/stdctrls/MenusTabsTest.h"
#include "tests/support/ScriptedFileDialog.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A folder with "job.qvx", "notes.txt" and the folder "sub"; no locale is set, so the dialogs speak English.
class FileDialogsTest : public StdTest {
protected:
    FileDialogsTest()
    {
        fs::create_directory(Path("sub"));
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before a dialog lists the folder.
        std::ofstream(Path("job.qvx")) << "x";
        std::ofstream(Path("notes.txt")) << "x";
    }
    AnsiString Path(const char* Name) const { return folder_.Path(Name); }
    AnsiString Folder() const { return folder_.Path(); }

    // D must be TOpenDialog or derive from it, as the fixture keeps the dialog by that type and
    // deletes it at the end; the caller must not. The filter has three entries, counted from 1: 1
    // is "*.qvx", 2 is "*.txt;*.log", 3 is all files. Tests rely on these numbers and on starting
    // with 1.
    template <class D>
    D* NewDialog()
    {
        auto* dialog = new D(Application);
        dialogs_.emplace_back(dialog);
        dialog->SetInitialDir(Folder());
        dialog->SetFilter("Jobs (*.qvx)|*.qvx|Text|*.txt;*.log|All files|*");
        dialog->SetDefaultExt("qvx");
        return dialog;
    }

    // The language test sets these variables itself, one at a time, and depends on the others
    // being unset.
    TScopedEnvironment locale_{"LC_ALL", "LC_MESSAGES", "LANG"};
    TScriptedMessageBox boxes;

private:
    TTempFolder folder_;
    // Declared after folder_, so the dialogs are destroyed before the folder is.
    std::vector<std::unique_ptr<TOpenDialog>> dialogs_;
};

TEST_F(FileDialogsTest, SaveAsksBeforeReplacingAndAppendsTheDefaultExtension)
{
    TScriptedFileDialog script;
    TSaveDialog* dialog = NewDialog<TSaveDialog>();
    dialog->SetOptions(dialog->Options() + TOpenOptions{ofOverwritePrompt});
    script.Type({"job"});  // exists: answered No, the dialog stays
    script.Type({"job"});  // answered Yes
    // Answers are used in the order given: No for the first "job", Yes for the second.
    boxes.Answer(IDNO);
    boxes.Answer(IDYES);
    ASSERT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->FileName(), Path("job.qvx"));
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    // The question names "job.qvx", so the default extension is added before the check whether the
    // file exists.
    EXPECT_EQ(boxes.Boxes()[0].Text, Path("job.qvx") + " already exists.\nDo you want to replace it?");
    EXPECT_EQ(boxes.Boxes()[0].Caption, "Save As");
    // The mask leaves the bits for the set of buttons, so an icon or default button flag does not
    // matter here.
    EXPECT_EQ(boxes.Boxes()[0].Flags & MB_TYPEMASK, MB_YESNO);

    script.Type({"fresh"});
    ASSERT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->FileName(), Path("fresh.qvx"));
    // Still two boxes: "fresh.qvx" does not exist, so nothing had to be asked.
    EXPECT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(script.Shown()[0].Folder, Folder());
    // The first filter leaves out "notes.txt", while the folder is listed whatever the filter
    // says.
    EXPECT_EQ(script.Shown()[0].Listing, (std::vector<TFolderEntry>{{"sub", true}, {"job.qvx", false}}));
}

TEST_F(FileDialogsTest, OpenRefusesMissingFilesAndOpensFolders)
{
    TScriptedFileDialog script;
    TOpenDialog* dialog = NewDialog<TOpenDialog>();
    dialog->SetTitle("Load job");
    dialog->SetOptions(dialog->Options() + TOpenOptions{ofFileMustExist});
    // A name from before the run, to show below that Cancel leaves it alone.
    dialog->SetFileName("old.qvx");
    // Three steps within one Execute: "missing" becomes "missing.qvx" and raises the message box,
    // "sub" is entered as a folder and not taken as a file, and Cancel then ends the run.
    script.Type({"missing"});
    script.Type({"sub"});
    script.Cancel();
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(dialog->FileName(), "old.qvx");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].Text, Path("missing.qvx") + "\nFile not found.\nCheck the file name and try again.");
    EXPECT_EQ(boxes.Boxes()[0].Caption, "Load job");
    // The model stays in the folder entered even though the dialog was cancelled.
    EXPECT_EQ(dialog->Model().Folder(), Path("sub"));
    EXPECT_EQ(script.Shown()[0].Title, "Load job");
}

TEST_F(FileDialogsTest, OnCanCloseKeepsTheDialogOpenAndMultiSelectFillsFiles)
{
    TScriptedFileDialog script;
    TOpenDialog* dialog = NewDialog<TOpenDialog>();
    dialog->SetOptions(dialog->Options() + TOpenOptions{ofAllowMultiSelect});
    Integer asked = 0;
    // Refuses the first time, when asked becomes 1, and agrees the second time, when it becomes 2.
    // That is why the same names are typed twice below.
    dialog->OnCanClose = TCloseQueryEvent::Bind([&](TObject*, bool& CanClose) { CanClose = ++asked > 1; });
    script.ChooseType(2);
    script.Type({"notes.txt", "job.qvx"});
    script.Type({"notes.txt", "job.qvx"});
    ASSERT_TRUE(dialog->Execute());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(dialog->FilterIndex(), 2);
    ASSERT_EQ(dialog->Files()->Count(), 2);
    EXPECT_EQ(dialog->Files()->Strings(1), Path("job.qvx"));
    // FileName is the first of the names in the order typed, not in alphabetical order.
    EXPECT_EQ(dialog->FileName(), Path("notes.txt"));
    // Nothing left over proves that the first attempt was refused and the second entry was needed.
    EXPECT_EQ(script.Pending(), 0u);
}

TEST_F(FileDialogsTest, WhileUpTheChosenPathIsKnownAndCancelKeepsTheOldSettings)
{
    TScriptedFileDialog script;
    TOpenDialog* dialog = NewDialog<TOpenDialog>();
    std::vector<AnsiString> seen;
    dialog->OnSelectionChange = TNotifyEvent::Bind([&](TObject*) {
        // Writes "idle" if the event comes while the dialog is not executing, so the one path
        // expected below also proves that Executing was true. It proves too that choosing a type
        // and typing a name raise no such event.
        seen.push_back(dialog->Executing() ? dialog->CurrentPath() : AnsiString("idle"));
    });
    dialog->OnCanClose = TCloseQueryEvent::Bind([&](TObject*, bool& CanClose) { CanClose = false; });
    script.Select("notes.txt");
    script.ChooseType(3);
    script.Type({"notes.txt"});  // refused by OnCanClose
    script.Cancel();
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(seen, std::vector<AnsiString>{Path("notes.txt")});
    EXPECT_FALSE(dialog->Executing());
    // Type 3 was chosen while the dialog was up; the cancelled run leaves the old index 1.
    EXPECT_EQ(dialog->FilterIndex(), 1);
    // The typed ".txt" differs from the default extension "qvx", but a refused name must not leave
    // the flag behind.
    EXPECT_FALSE(dialog->Options().Contains(ofExtensionDifferent));
    EXPECT_EQ(dialog->FileName(), "");
}

TEST(FileDialogTexts, GermanForAGermanLocaleEnglishOtherwise)
{
    // German needs the language part to be exactly "de", ended by "_", ".", "@" or the end of the
    // string. "dev_IN" starts with the same two letters and must stay English, as must an empty
    // locale.
    const struct {
        const char* Locale;
        bool German;
    } cases[] = {{"de_DE.UTF-8", true}, {"de_CH", true}, {"de", true},   {"de.UTF-8", true}, {"de@euro", true},
                 {"dev_IN", false},     {"en_US.UTF-8", false}, {"", false}, {"fr_FR", false}};
    for (const auto& c : cases) {
        const TFileDialogTexts& texts = FileDialogTexts(c.Locale);
        EXPECT_STREQ(texts.Cancel, c.German ? "Abbrechen" : "Cancel") << c.Locale;
        EXPECT_STREQ(texts.FileName, c.German ? "Dateiname:" : "File name:") << c.Locale;
    }
}

TEST(SplitFileNames, QuotedAndPlainNames)
{
    // Without quotes the whole text is one name, trimmed at both ends but keeping its inner
    // spaces. With quotes each quoted piece is a name: an empty pair is dropped, and a quote left
    // open runs to the end, so the fourth row gives "a.txt" and "b".
    const std::vector<std::pair<AnsiString, std::vector<AnsiString>>> cases = {
        {"a.txt", {"a.txt"}},
        {"  my file.txt ", {"my file.txt"}},
        {"\"a.txt\" \"b c.txt\"", {"a.txt", "b c.txt"}},
        {"\"a.txt\" \"\" \"b", {"a.txt", "b"}},
        {"", {}},
    };
    for (const auto& [text, names] : cases) EXPECT_EQ(SplitFileNames(text), names) << text;
}

// The chooser window itself, shown without a modal loop so the test can put input into it.
class FileChooserTest : public FileDialogsTest {
protected:
    // Sets the model's folder itself, since Execute does not run here. A second call frees the
    // form of the first one, so a pointer returned earlier must not be used after it.
    TFileChooserForm* Chooser(TOpenDialog& Dialog)
    {
        Dialog.Model().SetFolder(Folder());
        auto* form = new TFileChooserForm(Application, Dialog);
        chooser_.reset(form);
        form->Show();
        Pump();
        return form;
    }
    static TPoint Center(const TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

private:
    // Forms are released through Free instead of a plain delete.
    struct TFormDeleter {
        void operator()(TForm* Form) const { Form->Free(); }
    };
    // As a member of the derived fixture it is destroyed before dialogs_ in the base, so the form
    // goes before the dialog it refers to.
    std::unique_ptr<TForm, TFormDeleter> chooser_;
};

TEST_F(FileChooserTest, ListsTheFolderAndTakesTypedNames)
{
    TOpenDialog* dialog = NewDialog<TOpenDialog>();
    TFileChooserForm* form = Chooser(*dialog);
    // The order fixes the indexes used in these tests: 0 is "..", 1 is "sub", 2 is "job.qvx".
    EXPECT_EQ(form->Entries(), (std::vector<TFolderEntry>{{"..", true}, {"sub", true}, {"job.qvx", false}}));
    Integer selections = 0;
    dialog->OnSelectionChange = TNotifyEvent::Bind([&](TObject*) { ++selections; });
    Click(form, Center(form->EntryRect(2)));
    EXPECT_EQ(form->NameText(), "job.qvx");
    EXPECT_EQ(selections, 1);
    // The chosen entry is drawn selected.
    EXPECT_GT(CountColor(form, form->EntryRect(2), clHighlight), 0);
    EXPECT_EQ(CountColor(form, form->EntryRect(1), clHighlight), 0);

    // After the click the caret stands behind "job.qvx". Three Backspaces leave "job.", and typing
    // makes it "job.txt".
    Key(VK_BACK);
    Key(VK_BACK);
    Key(VK_BACK);
    Headless().InjectText("txt");
    Pump();
    EXPECT_EQ(form->NameText(), "job.txt");
    // A click in the type field moves on to the next filter, here from 1 to 2, and keeps the typed
    // name.
    Click(form, Center(form->TypeRect()));  // Text files
    EXPECT_EQ(dialog->FilterIndex(), 2);
    EXPECT_EQ(form->Entries().back().Name, "notes.txt");
    // No "job.txt" exists, but this test does not ask for ofFileMustExist, so Return accepts the
    // name.
    Key(VK_RETURN);
    EXPECT_EQ(form->ModalResult(), mrOk);
    EXPECT_EQ(dialog->FileName(), Path("job.txt"));
}

// The name field is an edit: it starts with its text selected, so typing replaces the old name; Home,
// Shift+Home and Ctrl+A move and select as in any edit.
TEST_F(FileChooserTest, TheNameFieldEditsLikeAnEdit)
{
    TOpenDialog* dialog = NewDialog<TOpenDialog>();
    dialog->SetFileName("old.qvx");
    TFileChooserForm* form = Chooser(*dialog);
    // Pumps after each text, so that it has arrived before the next key or check.
    const auto type = [&](const char* Text) {
        Headless().InjectText(Text);
        Pump();
    };
    EXPECT_EQ(form->NameText(), "old.qvx");
    type("notes.txt");
    EXPECT_EQ(form->NameText(), "notes.txt");
    Key(VK_HOME);
    type("my ");
    EXPECT_EQ(form->NameText(), "my notes.txt");
    // End followed by Shift+Home selects the whole name, so the "j" replaces all of it.
    Key(VK_END);
    Key(VK_HOME, bmShift);
    type("j");
    EXPECT_EQ(form->NameText(), "j");
    type("x");
    Key('A', bmCtrl);
    type("job");
    EXPECT_EQ(form->NameText(), "job");
    Key(VK_RETURN);
    EXPECT_EQ(form->ModalResult(), mrOk);
    EXPECT_EQ(dialog->FileName(), Path("job.qvx"));
}

TEST_F(FileChooserTest, DoubleClickOpensFoldersAndCancelCloses)
{
    TOpenDialog* dialog = NewDialog<TOpenDialog>();
    TFileChooserForm* form = Chooser(*dialog);
    const TPoint sub = InWindow(form, Center(form->EntryRect(1)));
    // Two clicks at the same point with no Pump between them count as a double click.
    Headless().InjectClick(Window(form), sub.X, sub.Y);
    Headless().InjectClick(Window(form), sub.X, sub.Y);
    Pump();
    EXPECT_EQ(dialog->Model().Folder(), Path("sub"));
    // "sub" is empty, so just the way back up is listed.
    EXPECT_EQ(form->Entries(), (std::vector<TFolderEntry>{{"..", true}}));
    EXPECT_EQ(form->ModalResult(), mrNone);
    Click(form, Center(form->CancelRect()));
    EXPECT_EQ(form->ModalResult(), mrCancel);
}

TEST_F(FileChooserTest, FolderTypeAndIncludeEventsWhileUp)
{
    TOpenDialog* dialog = NewDialog<TOpenDialog>();
    dialog->SetOptions(dialog->Options() + TOpenOptions{ofEnableIncludeNotify});
    std::vector<AnsiString> events;
    // The handlers are bound before the form exists, because the list is filled when the chooser
    // comes up. Folders pass here whatever their name is.
    dialog->OnIncludeItem = TIncludeItemEvent::Bind([&](TObject*, const AnsiString& Name, bool IsFolder, bool& Include) {
        Include = IsFolder || Name != "job.qvx";
    });
    // Although bound this early, it is not expected to fire for the starting folder: the first
    // event in the list below is the type change.
    dialog->OnFolderChange = TNotifyEvent::Bind([&](TObject*) { events.push_back("folder " + ExtractFileName(dialog->Model().Folder())); });
    dialog->OnTypeChange = TNotifyEvent::Bind([&](TObject*) { events.push_back("type " + IntToStr(dialog->FilterIndex())); });
    TFileChooserForm* form = Chooser(*dialog);
    EXPECT_EQ(form->Entries(), (std::vector<TFolderEntry>{{"..", true}, {"sub", true}})) << "OnIncludeItem left it out";
    Click(form, Center(form->TypeRect()));
    // Taken after the type change, which lists the folder anew; "sub" keeps index 1 because
    // filters do not hide folders.
    const TPoint sub = InWindow(form, Center(form->EntryRect(1)));
    Headless().InjectClick(Window(form), sub.X, sub.Y);
    Headless().InjectClick(Window(form), sub.X, sub.Y);
    Pump();
    EXPECT_EQ(events, (std::vector<AnsiString>{"type 2", "folder sub"}));
}

// A name that is not UTF-8 is listed readably and opens with its own bytes: chosen and confirmed,
// double-clicked, or chosen with another file.
TEST_F(FileChooserTest, ANameThatIsNotUtf8OpensWithItsOwnBytes)
{
    // The bytes ff and fe cannot occur in valid UTF-8.
    const AnsiString name = Path("bad-utf8-\xff\xfe.qvx");
    MakeTestFile(name, "G0 X1");
    enum { Confirmed, DoubleClicked, WithAnother };
    for (const int how : {Confirmed, DoubleClicked, WithAnother}) {
        SCOPED_TRACE(how);
        TOpenDialog* dialog = NewDialog<TOpenDialog>();
        TOpenOptions options = dialog->Options() + TOpenOptions{ofFileMustExist};
        if (how == WithAnother) options << ofAllowMultiSelect;
        dialog->SetOptions(options);
        TFileChooserForm* form = Chooser(*dialog);
        const std::vector<TFolderEntry>& entries = form->Entries();
        // Looks for the raw bytes: the entry keeps the name as it is on disk, and the replacement
        // characters belong to the displayed text.
        const auto entry = std::find(entries.begin(), entries.end(), TFolderEntry{ExtractFileName(name), false});
        ASSERT_NE(entry, entries.end());
        const auto click = [&](Integer Index) {
            const TPoint p = InWindow(form, Center(form->EntryRect(Index)));
            Headless().InjectClick(Window(form), p.X, p.Y);
        };
        click(static_cast<Integer>(entry - entries.begin()));
        // The second click follows without a Pump, which makes it a double click.
        if (how == DoubleClicked) click(static_cast<Integer>(entry - entries.begin()));
        Pump();
        // Each bad byte is shown as one U+FFFD, so the shown text no longer names the file. The
        // result has to come from the chosen entry, as the check of FileName below demands.
        if (how == Confirmed) EXPECT_EQ(form->NameText(), "bad-utf8-\uFFFD\uFFFD.qvx");
        if (how == WithAnother) {
            // With Ctrl held the click adds the second file to the selection instead of replacing
            // the first.
            Headless().InjectKeyDown(VK_CONTROL);
            click(static_cast<Integer>(entries.size()) - 1);  // job.qvx
            Headless().InjectKeyUp(VK_CONTROL);
            Pump();
            EXPECT_EQ(form->NameText(), "\"bad-utf8-\uFFFD\uFFFD.qvx\" \"job.qvx\"");
        }
        // The double click has already accepted the file, so Return is for the other two ways.
        if (how != DoubleClicked) Key(VK_RETURN);
        // The message part is evaluated just when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes().front().Text;
        ASSERT_EQ(form->ModalResult(), mrOk);
        EXPECT_EQ(dialog->FileName(), name);
        TFileStream file(dialog->FileName(), fmOpenRead);
        EXPECT_EQ(ReadToEnd(&file), "G0 X1");
        if (how == WithAnother) EXPECT_EQ(dialog->Files()->Strings(1), Path("job.qvx"));
    }
}

// A list longer than the window shows: the row cut off at its foot is clipped to the list, so the list's edge
// and the space down to the file name row stay as they are.
TEST_F(FileChooserTest, RowsAreClippedToTheList)
{
    // Thirty more files make more rows than the list can show, so the search below finds a row
    // that crosses its foot.
    for (Integer i = 10; i < 40; ++i) MakeTestFile(Path(("file" + IntToStr(i) + ".qvx").c_str()), "x");
    TOpenDialog* dialog = NewDialog<TOpenDialog>();
    TFileChooserForm* form = Chooser(*dialog);
    const TRect list = form->ListRect();
    const Integer foot = list.Bottom - 2;  // the inside of the sunken edge ends here
    // Ends up as the index of the first row whose bottom lies below the foot.
    Integer cut = 0;
    while (form->EntryRect(cut).Bottom <= foot) ++cut;
    // If the rows happened to fit exactly, the checks below would prove nothing. The condition
    // asks for at least 5 visible pixels of the cut row.
    ASSERT_LT(form->EntryRect(cut).Top, foot - 4) << "a row shows in part";
    // Two pixels of edge on each side are left out. Each strip checked below is one pixel high, so
    // a count equal to this width means that no pixel of the line was painted over.
    const Integer width = list.Width() - 4;
    EXPECT_EQ(CountColor(form, Rect(list.Left + 2, foot, list.Right - 2, foot + 1), cl3DLight), width)
        << "the edge's inner line";
    EXPECT_EQ(CountColor(form, Rect(list.Left + 2, foot + 1, list.Right - 2, foot + 2), clBtnHighlight), width)
        << "the edge's outer line";
    const TRect below = Rect(list.Left, list.Bottom, list.Right, form->OkRect().Top);
    // The count must equal the whole area, so a single stray pixel from a row fails the test.
    EXPECT_EQ(CountColor(form, below, clBtnFace), below.Width() * below.Height()) << "the space below the list";
}

}  // namespace

// The chooser speaks the language of the user's messages, as the system's own dialogs do; every caption
// is drawn whole where it belongs.
TEST_F(FileChooserTest, SpeaksTheLanguageOfTheUsersLocale)
{
    struct TCase {
        const char* Variable;
        const char* Locale;
        bool Save;
        const char* Title;
        const char* Accept;
        const char* Cancel;
        const char* Name;
        const char* Type;
        const char* ReadOnly;
    };
    const TCase cases[] = {
        {"LC_ALL", "de_DE.UTF-8", false, "Öffnen", "Öffnen", "Abbrechen", "Dateiname:", "Dateityp:",
         "Schreibgeschützt öffnen"},
        {"LANG", "de_AT.UTF-8", true, "Speichern unter", "Speichern", "Abbrechen", "Dateiname:", "Dateityp:",
         "Schreibgeschützt öffnen"},
        {"LC_MESSAGES", "en_GB.UTF-8", false, "Open", "Open", "Cancel", "File name:", "Files of type:",
         "Open as read-only"},
        {"LANG", "C.UTF-8", true, "Save As", "Save", "Cancel", "File name:", "Files of type:", "Open as read-only"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Locale);
        // Set before the dialog and form are made, so that they find the locale when they choose
        // their texts.
        setenv(c.Variable, c.Locale, 1);
        TOpenDialog* dialog = c.Save ? NewDialog<TSaveDialog>() : NewDialog<TOpenDialog>();
        // Replaces the whole set instead of adding to it, because ofHideReadOnly among the
        // starting options would hide the box.
        dialog->SetOptions(TOpenOptions{ofEnableSizing});  // shows the read-only box
        TFileChooserForm* form = Chooser(*dialog);
        EXPECT_EQ(form->Caption(), c.Title);
        EXPECT_EQ(dialog->ShownTitle(), c.Title);
        TCanvas* canvas = form->Canvas();
        // TextWidth must measure with the form's font, or the widths could not be compared with
        // the drawn captions.
        canvas->Font()->Assign(form->Font());
        const TRect ok = form->OkRect(), cancel = form->CancelRect(), type = form->TypeRect();
        const TRect readOnly = form->ReadOnlyRect();
        // The button areas are inset by 3 pixels to keep the button edges out of the ink. The two
        // labels are sought left of the type field, and the read-only caption starts 16 pixels in,
        // past the tick box.
        const struct {
            TRect Area;
            const char* Caption;
        } captions[] = {{{ok.Left + 3, ok.Top + 3, ok.Right - 3, ok.Bottom - 3}, c.Accept},
                        {{cancel.Left + 3, cancel.Top + 3, cancel.Right - 3, cancel.Bottom - 3}, c.Cancel},
                        {{0, ok.Top, type.Left, ok.Bottom - 1}, c.Name},
                        {{0, type.Top - 1, type.Left, type.Bottom}, c.Type},
                        {{readOnly.Left + 16, readOnly.Top, form->ClientWidth(), readOnly.Bottom}, c.ReadOnly}};
        for (const auto& [area, caption] : captions) {
            // Ink is slightly narrower than the measured text because letters carry blank space at
            // their sides, hence the tolerance of 6. A clipped caption would fall short by more or
            // touch the edge of its area.
            const TRect ink = InkBounds(form, area, clWindowText);
            EXPECT_NEAR(ink.Width(), canvas->TextWidth(caption), 6) << caption;
            EXPECT_TRUE(ink.Left > area.Left && ink.Right < area.Right) << caption << " is drawn whole";
        }
        // Otherwise LC_ALL from the first row would outrank the LANG of the second.
        unsetenv(c.Variable);
    }
}

TEST_F(FileChooserTest, TheReadOnlyBoxDecidesOfReadOnly)
{
    TOpenDialog* dialog = NewDialog<TOpenDialog>();
    EXPECT_TRUE(IsRectEmpty(Chooser(*dialog)->ReadOnlyRect())) << "hidden by ofHideReadOnly";
    for (const bool tick : {false, true}) {
        // Set again in each round, since accepting the dialog in the first round takes ofReadOnly
        // out of the options.
        dialog->SetOptions(TOpenOptions{ofReadOnly, ofEnableSizing});
        TFileChooserForm* form = Chooser(*dialog);
        const TRect box = form->ReadOnlyRect();
        ASSERT_FALSE(IsRectEmpty(box));
        EXPECT_TRUE(form->ReadOnlyChecked()) << "ticked as the options start";
        Click(form, {box.Left + 6, box.Top + 8});
        EXPECT_FALSE(form->ReadOnlyChecked());
        // The box starts ticked and the first click clears it. A second click in the round with
        // tick set puts it back, so the final state equals tick, and Return carries it into the
        // options.
        if (tick) Click(form, {box.Left + 6, box.Top + 8});
        Click(form, Center(form->EntryRect(2)));
        Key(VK_RETURN);
        ASSERT_EQ(form->ModalResult(), mrOk);
        EXPECT_EQ(dialog->Options().Contains(ofReadOnly), tick);
    }
}
