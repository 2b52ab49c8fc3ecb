/*
 * Reads and writes typed settings under backslash-separated paths, leaving the actual store to Raw
 * methods, some of which have defaults here. A public call such as ReadInteger is routed to the
 * storage responsible for the path, this one or one mounted below it, and runs the matching Local
 * method there. That method applies options, defaults and encryption before it reaches the Raw
 * one. BeginUpdate and EndUpdate bracket a batch, nest, and extend to the mounted storages. The
 * mount collection maps root paths to other storages and refuses cycles, because the recursive
 * calls over mounts would otherwise not end.
 */
#include "storage/QxAppStorage.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "storage/QuMime.h"
#include "storage/QuSynch.h"
#include "storage/QxComponentUtils.h"
#include "storage/QxTranslateString.h"

// ---- Paths ---------------------------------------------------------------------------------------

AnsiString TQxCustomAppStorage::JoinPaths(const std::vector<AnsiString>& Parts)
{
    // The last part that begins with a backslash counts as absolute, so the parts before it are
    // dropped: "A", "\B", "C" give "B\C". The result itself carries no leading backslash.
    size_t first = 0;
    for (size_t i = 0; i < Parts.size(); ++i)
        if (!Parts[i].empty() && Parts[i][0] == '\\') first = i;
    std::vector<AnsiString> segments;
    for (size_t i = first; i < Parts.size(); ++i) {
        size_t start = 0;
        const AnsiString& part = Parts[i];
        // With <= an empty part still makes one pass, which yields an empty segment and is
        // skipped. Doubled and trailing backslashes vanish the same way.
        while (start <= part.size()) {
            size_t end = part.find('\\', start);
            if (end == AnsiString::npos) end = part.size();
            const AnsiString segment = part.substr(start, end - start);
            start = end + 1;
            if (segment.empty()) continue;
            if (segment.find_first_not_of('.') != AnsiString::npos) {
                segments.push_back(segment);
                continue;
            }
            // A segment made only of dots climbs one level fewer than it has dots: "." stays, ".."
            // drops one segment, "..." drops two. The cap at segments.size() stops the climb at
            // the top and keeps the subtraction from wrapping, so "A" joined with "...\B" gives
            // "B".
            const size_t drop = std::min(segment.size() - 1, segments.size());
            segments.resize(segments.size() - drop);
        }
    }
    AnsiString result;
    for (const AnsiString& segment : segments) result += (result.empty() ? "" : "\\") + segment;
    return result;
}

// The root is put in front only after JoinPaths has resolved the dots, so ".." in a path cannot
// climb out of rootPath_. Leading backslashes are stripped, which also covers an empty root. When
// the joined path is empty, a root "R" gives "R\", which SplitKeyPath turns into folder "R" and an
// empty key.
AnsiString TQxCustomAppStorage::GetAbsolutePath(const AnsiString& Path) const
{
    AnsiString result = rootPath_ + "\\" + JoinPaths({currentPath_, Path});
    const auto first = result.find_first_not_of('\\');
    return first == AnsiString::npos ? AnsiString() : result.substr(first);
}

// Works on the absolute path, so root and current path are already part of Folder. A path of one
// element gives an empty folder and that element as key.
void TQxCustomAppStorage::SplitKeyPath(const AnsiString& Path, AnsiString& Folder, AnsiString& Key) const
{
    const AnsiString absolute = GetAbsolutePath(Path);
    const auto last = absolute.rfind('\\');
    Folder = last == AnsiString::npos ? AnsiString() : absolute.substr(0, last);
    Key = last == AnsiString::npos ? absolute : absolute.substr(last + 1);
}

// Finds the storage that serves a path and the path as that storage must see it. Mounts are
// matched against the current path joined with Path, without rootPath_; each storage adds its own
// root later in GetAbsolutePath.
void TQxCustomAppStorage::ResolvePath(const AnsiString& Path, TQxCustomAppStorage*& Target, AnsiString& TargetPath)
{
    const AnsiString normal = JoinPaths({currentPath_, Path});
    Target = this;
    // The leading backslash makes the path absolute for JoinPaths, so the target does not put its
    // own current path, or this one a second time, in front.
    TargetPath = "\\" + normal;
    TQxAppSubStorage* entry = subStorages_->MatchFor(normal);
    // An entry without a storage assigned redirects nothing, and the path stays with this storage.
    if (!entry || !entry->AppStorage()) return;
    Target = entry->AppStorage();
    // Cuts the mount's root off the path: with a mount at "Forms", "Forms\Main\Width" becomes
    // "\Main\Width" in the mounted storage.
    TargetPath = "\\" + JoinPaths({normal.substr(entry->RootPath().size())});
    if (TargetPath == "\\") throw EQxAppStorageError("Invalid path");
}

// ---- Construction --------------------------------------------------------------------------------

TQxCustomAppStorage::TQxCustomAppStorage(TComponent* AOwner)
    : TComponent(AOwner), subStorages_(std::make_unique<TQxAppSubStorages>(this))
{
    // While this constructor runs, the virtual OptionsClass resolves to the version of this class,
    // so the first options object is a TQxAppStorageOptions. A class with its own options type
    // gets it only from a further CreateOptions call made once its own constructor body runs.
    CreateOptions();
    ownTranslateEngine_ = new TQxTranslateString(this);
    RegisterQxCursors();
}

TQxCustomAppStorage::~TQxCustomAppStorage()
{
    // The entries go while this object is still whole, as their destructors ask for Storage() to
    // withdraw its free notification. reset() clears the pointer before it deletes, so a
    // Notification arriving meanwhile stops at the null check.
    subStorages_.reset();
}

TClass TQxCustomAppStorage::OptionsClass() const
{
    return ClassOf<TQxAppStorageOptions>();
}

void TQxCustomAppStorage::CreateOptions()
{
    TClass options = OptionsClass();
    // The class must match exactly. If it does, the present object and its settings survive a
    // repeated call; otherwise a new object replaces it and the old settings are gone.
    if (options_ && options_->ClassType() == options) return;
    options_.reset(static_cast<TQxCustomAppStorageOptions*>(options->CreateInstance()));
}

void TQxCustomAppStorage::SetStorageOptions(TQxCustomAppStorageOptions* Value)
{
    // Takes over the settings through Assign and keeps its own object, so the caller still owns
    // Value. Null and the object already in use are ignored.
    if (Value && Value != options_.get()) options_->Assign(Value);
}

void TQxCustomAppStorage::Loaded()
{
    TComponent::Loaded();
    // Once streaming has set the properties, the content is loaded with them, unless an update
    // bracket is open.
    if (!IsUpdating()) Reload();
}

// Drops references to a component that is being destroyed. A mount whose storage goes away is
// deleted as a whole, its root path included.
void TQxCustomAppStorage::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == translateEngine_) translateEngine_ = nullptr;
    if (AComponent == ownTranslateEngine_) ownTranslateEngine_ = nullptr;
    if (!subStorages_) return;
    // Runs backwards because deleting an entry removes it from the collection and moves the later
    // ones down.
    for (Integer i = subStorages_->Count() - 1; i >= 0; --i)
        if (subStorages_->Items(i)->appStorage_ == AComponent) delete subStorages_->Items(i);
}

void TQxCustomAppStorage::SetTranslateStringEngine(TQxTranslateString* Value)
{
    ReplaceComponentReference(this, Value, translateEngine_);
}

TQxTranslateString* TQxCustomAppStorage::ActiveTranslateStringEngine() const
{
    // An assigned engine takes precedence over the built-in one. The result is null once both are
    // gone, so callers must check it.
    return translateEngine_ ? translateEngine_ : ownTranslateEngine_;
}

// The flag alone is enough to make the storage read-only. The physical state is consulted only
// outside the designer.
bool TQxCustomAppStorage::IsReadOnly() const
{
    if (readOnly_) return true;
    return !ComponentState().Contains(csDesigning) && GetPhysicalReadOnly();
}

// Searches nested mounts at any depth. The recursion ends because SetAppStorage admits no cycle.
bool TQxCustomAppStorage::HasSubStorage(const TQxCustomAppStorage* Storage) const
{
    for (Integer i = 0; i < subStorages_->Count(); ++i) {
        const TQxCustomAppStorage* mounted = subStorages_->Items(i)->AppStorage();
        if (mounted && (mounted == Storage || mounted->HasSubStorage(Storage))) return true;
    }
    return false;
}

// ---- Update bracket ------------------------------------------------------------------------------

void TQxCustomAppStorage::ReloadIfNeeded()
{
    if (NeedsReload()) Reload();
}

void TQxCustomAppStorage::FlushIfNeeded()
{
    if (NeedsFlush()) Flush();
}

void TQxCustomAppStorage::RefreshDateTimeFormats()
{
    // Starts from the user's locale and replaces only what the translator defines, so a partly
    // configured engine still gives complete formats. An empty format string or the separator \xFF
    // means not set.
    dateTimeFormats_ = TFormatSettings::FromUserLocale();
    const TQxTranslateString* translator = ActiveTranslateStringEngine();
    if (!translator) return;
    const char notSet = '\xFF';
    if (!translator->DateFormat().empty()) {
        dateTimeFormats_.ShortDateFormat = translator->DateFormat();
        dateTimeFormats_.LongDateFormat = translator->DateFormat();
    }
    if (translator->DateSeparator != notSet) dateTimeFormats_.DateSeparator = translator->DateSeparator;
    if (!translator->TimeFormat().empty()) {
        dateTimeFormats_.ShortTimeFormat = translator->TimeFormat();
        dateTimeFormats_.LongTimeFormat = translator->TimeFormat();
    }
    if (translator->TimeSeparator != notSet) dateTimeFormats_.TimeSeparator = translator->TimeSeparator;
}

void TQxCustomAppStorage::BeginUpdate()
{
    // Formats are refreshed only by the outermost call, so dates within one bracket are written
    // and read back with the same settings.
    if (!IsUpdating()) RefreshDateTimeFormats();
    // The reload check comes before the count rises and before the mounted storages open their own
    // brackets.
    ReloadIfNeeded();
    ++updateCount_;
    for (Integer i = 0; i < subStorages_->Count(); ++i)
        if (auto* storage = subStorages_->Items(i)->AppStorage()) storage->BeginUpdate();
}

// Runs Action while holding a mutex whose name derives from Name alone, so callers that pass the
// same Name exclude each other even when they use different storage objects.
void TQxCustomAppStorage::Synchronize(const AnsiString& Name, const std::function<void()>& Action)
{
    const AnsiString text = "TQxCustomAppStorage.Synchronize:" + Name;
    // Base64 yields no backslash, a character that Windows reserves in mutex names for the
    // namespace prefix. The mutex is created unowned and acquired by the wait below.
    TQuMutex mutex(false, Base64Text(text));
    if (mutex.WaitWithoutTimeout() != WaitSignaled) throw Exception(text + ": Mutex Timeout");
    // Gives the mutex back even when Action throws. It is declared after the mutex and therefore
    // destroyed before it, and only after the wait has succeeded.
    struct TRelease {
        TQuMutex& Mutex;
        ~TRelease() { Mutex.ReleaseMutexObject(); }
    } release{mutex};
    Action();
}

void TQxCustomAppStorage::EndUpdate()
{
    // Closes the mounted storages first, then lowers this count, so that the flush check below
    // sees the new value.
    for (Integer i = 0; i < subStorages_->Count(); ++i)
        if (auto* storage = subStorages_->Items(i)->AppStorage()) storage->EndUpdate();
    // Clamped at zero, so that a surplus EndUpdate does not leave a negative count that would
    // swallow the next BeginUpdate. A storage mounted while a bracket is open gets such an
    // unpaired call.
    if (--updateCount_ < 0) updateCount_ = 0;
    FlushIfNeeded();
}

// ---- Value hooks ---------------------------------------------------------------------------------

AnsiString TQxCustomAppStorage::EncryptValue(const AnsiString& Value)
{
    // Without a handler, or while cryptEnabled_ is not positive, text passes unchanged.
    // DecryptValue tests its own handler in the same way, so both handlers are needed for a round
    // trip.
    if (!OnEncryptPropertyValue || cryptEnabled_ <= 0) return Value;
    AnsiString text = Value;
    OnEncryptPropertyValue(this, text);
    // The handler may produce arbitrary bytes; MIME coding turns them into text that a store can
    // hold. DecryptValue undoes the two steps in reverse order.
    return MimeEncodeText(text);
}

AnsiString TQxCustomAppStorage::DecryptValue(const AnsiString& Value)
{
    if (!OnDecryptPropertyValue || cryptEnabled_ <= 0) return Value;
    AnsiString text = MimeDecodeText(Value);
    OnDecryptPropertyValue(this, text);
    return text;
}

AnsiString TQxCustomAppStorage::TranslatePropertyName(TPersistent* Instance, const AnsiString& Name, bool Reading)
{
    // The handler edits a copy, so without a handler, or if it changes nothing, the name comes
    // back as given.
    AnsiString result = Name;
    if (OnTranslatePropertyName) OnTranslatePropertyName(this, Instance, result, Reading);
    return result;
}

// ---- Routing -------------------------------------------------------------------------------------

template <class T, class F>
T TQxCustomAppStorage::ReadPolicy(const AnsiString& Path, const T& Default, F Read)
{
    // With this option a missing value returns Default without a read. Without it, the Raw method
    // receives the default and has to deal with the missing value itself.
    if (options_->DefaultIfValueNotExists && !RawValueExists(Path)) return Default;
    try {
        return Read();
    } catch (const EConvertError&) {
        // Only conversion errors can turn into the default; other exceptions pass through.
        if (options_->DefaultIfReadConvertError) return Default;
        throw;
    }
}

// ---- Typed values --------------------------------------------------------------------------------

Integer TQxCustomAppStorage::ReadIntegerLocal(const AnsiString& Path, Integer Default)
{
    return ReadPolicy(Path, Default, [&] { return RawReadInteger(Path, Default); });
}

AnsiString TQxCustomAppStorage::ReadStringLocal(const AnsiString& Path, const AnsiString& Default)
{
    // The default is encrypted on its way in because the result is decrypted whether it was stored
    // or is the default. A plain default would come back garbled for a missing value.
    return ReadPolicy(Path, Default, [&] { return DecryptValue(RawReadString(Path, EncryptValue(Default))); });
}

Extended TQxCustomAppStorage::ReadFloatLocal(const AnsiString& Path, Extended Default)
{
    auto asText = [&] {
        return StrToFloat(DecryptValue(RawReadString(Path, EncryptValue(FloatToStr(Default)))));
    };
    return ReadPolicy(Path, Default, [&]() -> Extended {
        // The form chosen by FloatAsString is tried first and the other one after a conversion
        // error, so values written under the opposite setting remain readable. If the second form
        // fails too, its error reaches ReadPolicy.
        try {
            return options_->FloatAsString ? asText() : RawReadFloat(Path, Default);
        } catch (const EConvertError&) {
            return options_->FloatAsString ? RawReadFloat(Path, Default) : asText();
        }
    });
}

TDateTime TQxCustomAppStorage::ReadDateTimeLocal(const AnsiString& Path, TDateTime Default)
{
    auto asText = [&] {
        return StringToDateTime(DecryptValue(RawReadString(Path, EncryptValue(DateTimeToString(Default)))));
    };
    return ReadPolicy(Path, Default, [&]() -> TDateTime {
        // As with floats, the preferred form comes first and the other is the fallback, which lets
        // DateTimeAsString change without losing stored dates.
        try {
            return options_->DateTimeAsString ? asText() : RawReadDateTime(Path, Default);
        } catch (const EConvertError&) {
            return options_->DateTimeAsString ? RawReadDateTime(Path, Default) : asText();
        }
    });
}

bool TQxCustomAppStorage::ReadBooleanLocal(const AnsiString& Path, bool Default)
{
    return ReadPolicy(Path, Default, [&]() -> bool {
        if (!options_->BooleanAsString()) return RawReadBoolean(Path, Default);
        const AnsiString& trueList = options_->BooleanStringTrueValues();
        const AnsiString& falseList = options_->BooleanStringFalseValues();
        // Stands in for a missing value: the first word of the list that matches Default, so that
        // the lookup below maps it back to Default.
        const AnsiString fallback = TQxCustomAppStorageOptions::FirstEntry(Default ? trueList : falseList);
        try {
            const AnsiString text = DecryptValue(RawReadString(Path, EncryptValue(fallback)));
            // The true list is checked first, so a word found in both lists counts as true.
            if (TQxCustomAppStorageOptions::InList(text, trueList)) return true;
            if (TQxCustomAppStorageOptions::InList(text, falseList)) return false;
            // Text in neither list may be a number, such as the 1 that RawWriteBoolean stores, and
            // is read again in that form.
            return RawReadBoolean(Path, Default);
        } catch (const EConvertError&) {
            return RawReadBoolean(Path, Default);
        }
    });
}

void TQxCustomAppStorage::WriteBooleanLocal(const AnsiString& Path, bool Value)
{
    if (!options_->BooleanAsString()) {
        RawWriteBoolean(Path, Value);
        return;
    }
    const AnsiString& list = Value ? options_->BooleanStringTrueValues() : options_->BooleanStringFalseValues();
    // A list may name several words, all accepted on reading, but only its first is written. Going
    // through WriteStringLocal also encrypts it, which the raw form above does not do.
    WriteStringLocal(Path, TQxCustomAppStorageOptions::FirstEntry(list));
}

void TQxCustomAppStorage::WriteIntegerLocal(const AnsiString& Path, Integer Value)
{
    // Integers go straight to the store; encryption applies to values in text form only.
    RawWriteInteger(Path, Value);
}

void TQxCustomAppStorage::WriteFloatLocal(const AnsiString& Path, Extended Value)
{
    // As text the value passes through encryption, as a number it does not, which is why
    // ReadFloatLocal decrypts in its text branch alone.
    if (options_->FloatAsString)
        WriteStringLocal(Path, FloatToStr(Value));
    else
        RawWriteFloat(Path, Value);
}

void TQxCustomAppStorage::WriteStringLocal(const AnsiString& Path, const AnsiString& Value)
{
    RawWriteString(Path, EncryptValue(Value));
}

void TQxCustomAppStorage::WriteDateTimeLocal(const AnsiString& Path, TDateTime Value)
{
    if (options_->DateTimeAsString)
        WriteStringLocal(Path, DateTimeToString(Value));
    else
        RawWriteDateTime(Path, Value);
}

Integer TQxCustomAppStorage::ReadBinaryLocal(const AnsiString& Path, void* Buffer, Integer Size)
{
    // Neither ReadPolicy nor decryption takes part, so a missing value is handled by RawReadBinary
    // alone.
    return RawReadBinary(Path, Buffer, Size);
}

void TQxCustomAppStorage::WriteBinaryLocal(const AnsiString& Path, const void* Buffer, Integer Size)
{
    RawWriteBinary(Path, Buffer, Size);
}

AnsiString TQxCustomAppStorage::DateTimeToString(TDateTime Value) const
{
    if (options_->UseTranslateStringEngineDateTimeFormats) return DateTimeToStr(Value, dateTimeFormats_);
    return DateTimeToStr(Value);
}

TDateTime TQxCustomAppStorage::StringToDateTime(const AnsiString& Text) const
{
    TDateTime value = 0;
    // Text that does not fit the engine's formats gets a second try with the default ones, which
    // covers dates written before those formats applied. If that fails as well, StrToDateTime
    // raises EConvertError, the signal on which ReadDateTimeLocal tries the numeric form.
    if (options_->UseTranslateStringEngineDateTimeFormats && TryStrToDateTime(Text, value, dateTimeFormats_))
        return value;
    return StrToDateTime(Text);
}

Integer TQxCustomAppStorage::ReadInteger(const AnsiString& Path, Integer Default)
{
    return Routed(Path, [&](TQxCustomAppStorage& s, const AnsiString& p) { return s.ReadIntegerLocal(p, Default); });
}

void TQxCustomAppStorage::WriteInteger(const AnsiString& Path, Integer Value)
{
    RoutedWrite(Path, [&](TQxCustomAppStorage& s, const AnsiString& p) { s.WriteIntegerLocal(p, Value); });
}

Extended TQxCustomAppStorage::ReadFloat(const AnsiString& Path, Extended Default)
{
    return Routed(Path, [&](TQxCustomAppStorage& s, const AnsiString& p) { return s.ReadFloatLocal(p, Default); });
}

void TQxCustomAppStorage::WriteFloat(const AnsiString& Path, Extended Value)
{
    RoutedWrite(Path, [&](TQxCustomAppStorage& s, const AnsiString& p) { s.WriteFloatLocal(p, Value); });
}

AnsiString TQxCustomAppStorage::ReadString(const AnsiString& Path, const AnsiString& Default)
{
    return Routed(Path, [&](TQxCustomAppStorage& s, const AnsiString& p) { return s.ReadStringLocal(p, Default); });
}

void TQxCustomAppStorage::WriteString(const AnsiString& Path, const AnsiString& Value)
{
    RoutedWrite(Path, [&](TQxCustomAppStorage& s, const AnsiString& p) { s.WriteStringLocal(p, Value); });
}

WideString TQxCustomAppStorage::ReadWideString(const AnsiString& Path, const WideString& Default)
{
    // The path is passed on unresolved, since the default RawReadWideString reads through
    // ReadString, which does the routing.
    return RawReadWideString(Path, Default);
}

void TQxCustomAppStorage::WriteWideString(const AnsiString& Path, const WideString& Value)
{
    // The store the path routes to, as the read goes there through ReadString.
    RoutedWrite(Path, [&](TQxCustomAppStorage& s, const AnsiString& p) { s.RawWriteWideString(p, Value); });
}

TDateTime TQxCustomAppStorage::ReadDateTime(const AnsiString& Path, TDateTime Default)
{
    return Routed(Path, [&](TQxCustomAppStorage& s, const AnsiString& p) { return s.ReadDateTimeLocal(p, Default); });
}

void TQxCustomAppStorage::WriteDateTime(const AnsiString& Path, TDateTime Value)
{
    RoutedWrite(Path, [&](TQxCustomAppStorage& s, const AnsiString& p) { s.WriteDateTimeLocal(p, Value); });
}

bool TQxCustomAppStorage::ReadBoolean(const AnsiString& Path, bool Default)
{
    return Routed(Path, [&](TQxCustomAppStorage& s, const AnsiString& p) { return s.ReadBooleanLocal(p, Default); });
}

void TQxCustomAppStorage::WriteBoolean(const AnsiString& Path, bool Value)
{
    RoutedWrite(Path, [&](TQxCustomAppStorage& s, const AnsiString& p) { s.WriteBooleanLocal(p, Value); });
}

Integer TQxCustomAppStorage::ReadBinary(const AnsiString& Path, void* Buffer, Integer Size)
{
    return Routed(Path, [&](TQxCustomAppStorage& s, const AnsiString& p) { return s.ReadBinaryLocal(p, Buffer, Size); });
}

void TQxCustomAppStorage::WriteBinary(const AnsiString& Path, const void* Buffer, Integer Size)
{
    RoutedWrite(Path, [&](TQxCustomAppStorage& s, const AnsiString& p) { s.WriteBinaryLocal(p, Buffer, Size); });
}

// ---- Raw defaults --------------------------------------------------------------------------------

bool TQxCustomAppStorage::IsListLocal(const AnsiString& Path, const AnsiString&)
{
    // A list is recognised by a Count value below its path. "Items" and "Items\" both lead to
    // "Items\Count".
    const bool delimited = !Path.empty() && Path.back() == '\\';
    return RawValueExists(Path + (delimited ? "" : "\\") + "Count");
}

WideString TQxCustomAppStorage::RawReadWideString(const AnsiString& Path, const WideString& Default)
{
    // Stores wide text as UTF-8 in an ordinary string value. ReadString brings in routing, the
    // default policy and decryption, so none of them is repeated here.
    return UTF8Decode(ReadString(Path, UTF8Encode(Default)));
}

void TQxCustomAppStorage::RawWriteWideString(const AnsiString& Path, const WideString& Value)
{
    RawWriteString(Path, EncryptValue(UTF8Encode(Value)));  // the read decrypts
}

TDateTime TQxCustomAppStorage::RawReadDateTime(const AnsiString& Path, TDateTime Default)
{
    // Without a date type of its own, a store keeps the date as its floating-point number.
    return static_cast<TDateTime>(RawReadFloat(Path, Default));
}

void TQxCustomAppStorage::RawWriteDateTime(const AnsiString& Path, TDateTime Value)
{
    RawWriteFloat(Path, Value);
}

bool TQxCustomAppStorage::RawReadBoolean(const AnsiString& Path, bool Default)
{
    // Any stored number other than zero reads as true, while RawWriteBoolean writes 1 or 0.
    return RawReadInteger(Path, Default ? 1 : 0) != 0;
}

void TQxCustomAppStorage::RawWriteBoolean(const AnsiString& Path, bool Value)
{
    RawWriteInteger(Path, Value ? 1 : 0);
}

// ---- Existence, listing, deletion ----------------------------------------------------------------

bool TQxCustomAppStorage::ValueStored(const AnsiString& Path)
{
    // Asks the store directly, so neither defaults nor decryption influence the answer.
    return Routed(Path, [&](TQxCustomAppStorage& s, const AnsiString& p) { return s.RawValueExists(p); });
}

bool TQxCustomAppStorage::ListStored(const AnsiString& Path, const AnsiString& ItemName)
{
    return Routed(Path, [&](TQxCustomAppStorage& s, const AnsiString& p) { return s.IsListLocal(p, ItemName); });
}

bool TQxCustomAppStorage::IsFolder(const AnsiString& Path, bool ListIsValue)
{
    return Routed(Path, [&](TQxCustomAppStorage& s, const AnsiString& p) { return s.RawIsFolder(p, ListIsValue); });
}

void TQxCustomAppStorage::DeleteValue(const AnsiString& Path)
{
    RoutedWrite(Path, [&](TQxCustomAppStorage& s, const AnsiString& p) { s.RawDeleteValue(p); });
}

void TQxCustomAppStorage::DeleteSubTree(const AnsiString& Path)
{
    // One storage receives the whole request; storages mounted further below the path are not
    // visited here.
    RoutedWrite(Path, [&](TQxCustomAppStorage& s, const AnsiString& p) { s.RawDeleteSubTree(p); });
}

void TQxCustomAppStorage::GetStoredValues(const AnsiString& Path, TStrings* List, bool ListsAsValues)
{
    Routed(Path, [&](TQxCustomAppStorage& s, const AnsiString& p) { s.RawListValues(p, List, ListsAsValues); });
}

void TQxCustomAppStorage::GetStoredFolders(const AnsiString& Path, TStrings* List, bool ListsAsValues)
{
    Routed(Path, [&](TQxCustomAppStorage& s, const AnsiString& p) { s.RawListFolders(p, List, ListsAsValues); });
}

// ---- Lists and element names ---------------------------------------------------------------------

Integer TQxCustomAppStorage::ReadListCount(const AnsiString& Path, const AnsiString&)
{
    // A missing count reads as 0, so an absent list looks like an empty one. IsListLocal, which
    // tests for the Count value itself, can tell the two apart.
    return ReadInteger(JoinPaths({Path, "Count"}), 0);
}

void TQxCustomAppStorage::WriteListCount(const AnsiString& Path, Integer Count, const AnsiString&)
{
    WriteInteger(JoinPaths({Path, "Count"}), Count);
}

AnsiString TQxCustomAppStorage::ListItemName(const AnsiString& ItemName, Integer Index) const
{
    // Index 3 of "Item" is "Item3" in the old format and "Item[3]" otherwise. The name is part of
    // the stored path, so after a change of this option existing items are looked up under other
    // names.
    if (options_->UseOldItemNameFormat) return ItemName + IntToStr(Index);
    return ItemName + "[" + IntToStr(Index) + "]";
}

AnsiString TQxCustomAppStorage::CharElementName(Byte Value) const
{
    const char c = static_cast<char>(Value);
    // Keys ignore case, so lower-case letters go by their code.
    const bool printable = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    // 'A' becomes "Char_A" and 'a' becomes "Char#97", so the two stay distinct. The number comes
    // from the Byte, not from c, which may be negative: 200 gives "Char#200".
    return printable ? AnsiString("Char_") + c : "Char#" + IntToStr(static_cast<Integer>(Value));
}

AnsiString TQxCustomAppStorage::IntElementName(Integer Value) const
{
    return "Int_" + IntToStr(Value);
}

// ---- Sub-storages --------------------------------------------------------------------------------

TQxAppSubStorages::TQxAppSubStorages(TQxCustomAppStorage* Owner)
    : TOwnedCollection(Owner, ClassOf<TQxAppSubStorage>()), storage_(Owner)
{
}

TQxAppSubStorage* TQxAppSubStorages::Items(Integer Index) const
{
    // The cast holds because the constructor names TQxAppSubStorage as the item class of the
    // collection.
    return static_cast<TQxAppSubStorage*>(TCollection::Items(Index));
}

TQxAppSubStorage* TQxAppSubStorages::Add()
{
    return static_cast<TQxAppSubStorage*>(TCollection::Add());
}

// Returns the entry with the longest root above Path, or null. With roots "A" and "A\B", the path
// "A\B\C" finds "A\B", but "A\B" itself finds "A", because a path must lie below a root and not
// equal it.
TQxAppSubStorage* TQxAppSubStorages::MatchFor(const AnsiString& Path, const TQxAppSubStorage* Ignore) const
{
    const AnsiString normal = TQxCustomAppStorage::JoinPaths({Path});
    TQxAppSubStorage* best = nullptr;
    for (Integer i = 0; i < Count(); ++i) {
        TQxAppSubStorage* entry = Items(i);
        const AnsiString& root = entry->RootPath();
        // The length test must precede the index into normal. Requiring a backslash right after
        // the root keeps "AB\C" from matching root "A". Entries with an empty root match nothing.
        if (entry == Ignore || root.empty() || normal.size() <= root.size() || normal[root.size()] != '\\') continue;
        if (StartsText(normal, root) && (!best || root.size() > best->RootPath().size())) best = entry;
    }
    return best;
}

TQxAppSubStorage::TQxAppSubStorage(TCollection* Collection) : TCollectionItem(Collection) {}

TQxAppSubStorage::~TQxAppSubStorage()
{
    // Withdraws the owner's registration with the mounted storage, which can outlive this entry.
    // Storage() is null when the entry belongs to no such collection.
    if (appStorage_ && Storage()) appStorage_->RemoveFreeNotification(Storage());
}

TQxCustomAppStorage* TQxAppSubStorage::Storage() const
{
    auto* collection = dynamic_cast<TQxAppSubStorages*>(Collection());
    return collection ? collection->Storage() : nullptr;
}

void TQxAppSubStorage::SetRootPath(const AnsiString& Value)
{
    // Normalised before the comparison, so "\Forms\" and "Forms" count as the same root.
    const AnsiString root = TQxCustomAppStorage::JoinPaths({Value});
    if (root == rootPath_) return;
    auto* collection = dynamic_cast<TQxAppSubStorages*>(Collection());
    // MatchFor accepts only paths below a root, so a dummy child is appended to make an equal root
    // match as well. Another entry at this root or above it raises the error, and the old root
    // then stays in place.
    if (collection && collection->MatchFor(root + "\\*", this))
        throw EQxAppStorageError(Format("'%s' is not a unique root path", {root}));
    rootPath_ = root;
}

void TQxAppSubStorage::SetAppStorage(TQxCustomAppStorage* Value)
{
    if (Value == appStorage_) return;
    TQxCustomAppStorage* owner = Storage();
    // Refuses the owner itself and a storage that already contains the owner at some depth. The
    // check precedes the assignment, so a refused value leaves the previous mount intact.
    if (Value && (Value == owner || Value->HasSubStorage(owner)))
        throw EQxAppStorageError("Circular reference of storages");
    ReplaceComponentReference<TQxCustomAppStorage>(owner, Value, appStorage_);
}

AnsiString TQxAppSubStorage::DisplayName() const
{
    // Shows for example "\Forms=Store1"; until both halves are set, the inherited name is used.
    if (!rootPath_.empty() && appStorage_) return "\\" + rootPath_ + "=" + appStorage_->Name();
    return TCollectionItem::DisplayName();
}

// Both properties are written through their setters, so values set by name meet the same
// uniqueness and cycle checks as values set in code.
const TPublished<TQxAppSubStorage> TQxAppSubStorage::Published =
    TPublished<TQxAppSubStorage>()
        .Property("RootPath", &TQxAppSubStorage::RootPath, &TQxAppSubStorage::SetRootPath)
        .Property("AppStorage", &TQxAppSubStorage::AppStorage, &TQxAppSubStorage::SetAppStorage);

const TPublished<TQxCustomAppStorage> TQxCustomAppStorage::Published =
    TPublished<TQxCustomAppStorage>()
        .Property("TranslateStringEngine", &TQxCustomAppStorage::TranslateStringEngine,
                  &TQxCustomAppStorage::SetTranslateStringEngine)
        .Property("OnTranslatePropertyName", &TQxCustomAppStorage::OnTranslatePropertyName)
        .Property("OnEncryptPropertyValue", &TQxCustomAppStorage::OnEncryptPropertyValue)
        .Property("OnDecryptPropertyValue", &TQxCustomAppStorage::OnDecryptPropertyValue)
        .Property("OnError", &TQxCustomAppStorage::OnError);
