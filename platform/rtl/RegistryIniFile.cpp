/*
 * Presents one registry key as an INI file by prefixing section names with the key's full path and
 * forwarding to an inner INI file that holds the sections of other keys too. Nesting exists only
 * in the backslashes of the flat section names, so listing sub-keys and erasing a subtree scan
 * every section and match prefixes.
 */
#include "platform/rtl/RegistryIniFile.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"

TRegistryIniFile::TRegistryIniFile(const AnsiString& RootName, const AnsiString& KeyPath)
    : TRegistryIniFile(GetUserConfigFolder() + "Registry.ini", RootName, KeyPath)
{
}

TRegistryIniFile::TRegistryIniFile(const AnsiString& FileName, const AnsiString& RootName, const AnsiString& KeyPath)
    : TCustomIniFile(FileName), file_(FileName), key_(RootName)
{
    // Outer backslashes go so that joins have exactly one: "\Software\App\" becomes
    // "Software\App". An empty path leaves the root alone as the key.
    AnsiString path = KeyPath;
    while (!path.empty() && path.back() == '\\') path.pop_back();
    while (!path.empty() && path.front() == '\\') path.erase(0, 1);
    if (!path.empty()) key_ += "\\" + path;
}

AnsiString TRegistryIniFile::SectionName(const AnsiString& Section) const
{
    return Section.empty() ? key_ : key_ + "\\" + Section;
}

AnsiString TRegistryIniFile::ReadString(const AnsiString& Section, const AnsiString& Ident, const AnsiString& Default)
{
    return file_.ReadString(SectionName(Section), Ident, Default);
}

void TRegistryIniFile::WriteString(const AnsiString& Section, const AnsiString& Ident, const AnsiString& Value)
{
    file_.WriteString(SectionName(Section), Ident, Value);
}

bool TRegistryIniFile::SectionExists(const AnsiString& Section)
{
    return file_.SectionExists(SectionName(Section));
}

bool TRegistryIniFile::ValueExists(const AnsiString& Section, const AnsiString& Ident)
{
    return file_.ValueExists(SectionName(Section), Ident);
}

void TRegistryIniFile::ReadSection(const AnsiString& Section, TStrings* Strings)
{
    file_.ReadSection(SectionName(Section), Strings);
}

void TRegistryIniFile::ReadSections(TStrings* Strings)
{
    TStringList all;
    file_.ReadSections(&all);
    Strings->Clear();
    const AnsiString prefix = key_ + "\\";
    for (Integer i = 0; i < all.Count(); ++i) {
        const AnsiString& name = all.Strings(i);
        if (name.size() <= prefix.size() || !SameText(name.substr(0, prefix.size()), prefix)) continue;
        // For key "R\A" and name "R\A\B\C" the prefix has 4 characters and the next backslash is
        // at 5, giving "B". With no further backslash the count is huge and substr stops at the
        // end of the name.
        const AnsiString child = name.substr(prefix.size(), name.find('\\', prefix.size()) - prefix.size());
        // "B" and "B\C" both yield "B", hence the check.
        if (Strings->IndexOf(child) < 0) Strings->Add(child);
    }
}

void TRegistryIniFile::ReadSectionValues(const AnsiString& Section, TStrings* Strings)
{
    file_.ReadSectionValues(SectionName(Section), Strings);
}

void TRegistryIniFile::EraseSection(const AnsiString& Section)
{
    const AnsiString name = SectionName(Section);
    TStringList all;
    file_.ReadSections(&all);
    // The names were collected beforehand, so erasing does not disturb this loop.
    for (Integer i = 0; i < all.Count(); ++i) {
        const AnsiString& section = all.Strings(i);
        // The backslash test spares siblings: erasing "R\A" takes "R\A\B" but not "R\AB".
        const bool below = section.size() > name.size() && section[name.size()] == '\\' &&
                           SameText(section.substr(0, name.size()), name);
        if (below || SameText(section, name)) file_.EraseSection(section);
    }
}

void TRegistryIniFile::DeleteKey(const AnsiString& Section, const AnsiString& Ident)
{
    file_.DeleteKey(SectionName(Section), Ident);
}
