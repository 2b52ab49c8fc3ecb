#pragma once
// An INI file storage in a temporary folder, and a spy that counts what reaches the medium.

#include "storage/QxAppIniFileStorage.h"
#include "tests/support/TempFolder.h"

#include <memory>

class TSpyIniStorage : public TQxAppIniFileStorage {
public:
    using TQxAppIniFileStorage::TQxAppIniFileStorage;
    using TQxCustomAppStorage::GetAbsolutePath;
    void Flush() override
    {
        ++Flushes;
        TQxAppIniFileStorage::Flush();
    }
    Integer Flushes = 0;
    Integer IntegerReads = 0;

protected:
    Integer RawReadInteger(const AnsiString& Path, Integer Default) override
    {
        ++IntegerReads;
        return TQxAppIniFileStorage::RawReadInteger(Path, Default);
    }
};

// A storage on Path("s.ini"), loaded as a form description would leave it.
class IniStorageTest : public TempFolderTest {
protected:
    std::unique_ptr<TSpyIniStorage> MakeStorage(const AnsiString& name = "s.ini")
    {
        auto storage = std::make_unique<TSpyIniStorage>(nullptr);
        storage->SetLocation(flCustom);
        storage->SetFileName(Path(name));
        return storage;
    }
    void Text(TQxCustomAppIniStorage& storage, const AnsiString& text) { storage.SetDocumentText(text); }
};
