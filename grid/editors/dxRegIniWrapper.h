#pragma once
// TdxRegIniWrapper: the grids' layout code reads and writes its values through this one
// interface whether the layout lives in the registry stand-in (TRegIniFile: sections are keys
// under its key) or in an INI file (TIniFile, TMemIniFile). The wrapper does not own the
// store; the layout code creates both for one load or save and frees them.
//
// Binary values exist in the registry only; prefix erasing in INI files only. GUI thread only.

#include <string>

#include "platform/settings/IniFiles.h"

class TStrings;

class TdxRegIniWrapper : public TObject {
    KAROMIL_CLASS(TdxRegIniWrapper, TObject)
public:
    TCustomIniFile* IniFile = nullptr;  // the store (not owned)

    // INI files (TIniFile, TMemIniFile and their descendants); anything else is the registry.
    bool IsIniFile() const;

    int ReadInteger(const std::string& section, const std::string& ident, int def);
    void WriteInteger(const std::string& section, const std::string& ident, int value);
    bool ReadBool(const std::string& section, const std::string& ident, bool def);
    void WriteBool(const std::string& section, const std::string& ident, bool value);
    void ReadSections(TStrings* strings);
    void EraseSection(const std::string& section);
    // INI files: every section whose name begins with prefix (case kept) is erased. Nothing in
    // the registry.
    void EraseSectionsWithPrefix(const std::string& prefix);
    // Registry only (0 / nothing for INI files). key is relative to the store's key; the
    // current key is restored afterwards. bufSize <= 0 asks for the value's size; otherwise
    // at most bufSize bytes are read and their count answered (0 when key or value is missing).
    int ReadBinaryData(const std::string& key, const std::string& name, int bufSize, void* buffer);
    // The key is created when missing.
    void WriteBinaryData(const std::string& key, const std::string& name, int bufSize, const void* buffer);
    // Whether the store holds a value ident in section (a damaged value counts as present).
    bool ValueExists(const std::string& section, const std::string& ident);
};
