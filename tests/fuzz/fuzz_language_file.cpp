// Language files from arbitrary bytes: changing the language and translating never fails, and only texts
// and placement change; a storage component's file name and the component names stay.

#include "i18n/LanguageManager.h"
#include "platform/classes/Component.h"
#include "platform/rtl/Files.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Stores the input as the language file for "de", points a language manager at its folder and
// translates a window that owns one storage component. The storage publishes its file name next to
// its caption and position, so the translator could reach it and the checks can tell whether it
// did. The file has to be complete before the manager is set up. The folder is shared by all runs,
// the manager and components are new in each.
class TFuzzStorage : public TComponent {
public:
    using TComponent::TComponent;
    AnsiString FileName = "settings.ini";
    AnsiString Caption;
    Integer Left = 0;
};

class TFuzzWindow : public TComponent {
public:
    using TComponent::TComponent;
    AnsiString Caption;
};

const TPublished<TFuzzStorage> storage = TPublished<TFuzzStorage>()
                                             .Property("FileName", &TFuzzStorage::FileName)
                                             .Property("Caption", &TFuzzStorage::Caption)
                                             .Property("Left", &TFuzzStorage::Left);
const TPublished<TFuzzWindow> window = TPublished<TFuzzWindow>().Property("Caption", &TFuzzWindow::Caption);

void Check(bool condition)
{
    if (!condition) std::abort();
}

// A temporary folder for the file, removed when the run ends.
struct TFolder {
    // mkdtemp replaces the X characters in place, so Path holds the real folder name afterwards.
    TFolder() : Path(GetTempFolder() + "zv-fuzz-XXXXXX") { Check(mkdtemp(Path.data()) != nullptr); }
    ~TFolder() { std::filesystem::remove_all(Path); }
    AnsiString Path;
};

const AnsiString& Folder()
{
    // Made on the first call and removed at normal process exit; an abort skips the destructor and
    // leaves the folder with the failing file.
    static const TFolder folder;
    return folder.Path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the manager is created.
    std::ofstream(Folder() + "/fuzz.de.lng", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    TLanguageManager manager;
    manager.SetFolder(Folder());
    manager.SetLanguageCode("de");
    TFuzzWindow root(nullptr);
    root.SetName("Root");
    // The root owns the storage and frees it.
    auto* storage = new TFuzzStorage(&root);
    storage->SetName("QxAppIniFileStorage1");
    manager.TranslateComponent(&root, "TFuzzWindow");
    manager.TranslateComponent(&root, "x");
    Check(storage->FileName == "settings.ini");
    Check(storage->Name() == "QxAppIniFileStorage1" && root.Name() == "Root");
    Check(root.ComponentCount() == 1);
    TStringList languages;
    manager.GetAvailableLanguages(&languages);
    return 0;
}
