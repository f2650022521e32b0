#pragma once
// The report-card templates. The program ships them beside itself, where a build or an update
// replaces them; the user's own copies lie in the data folder, beside "vys.mdb", where the file
// dialogs and the designer start and where an edited template is saved. Nothing ever replaces
// a copy there.

#include <string>
#include <vector>

// The folder the shipped templates lie in: beside the program, or what a test set.
std::string ShippedTemplateFolder();
// Tests: the shipped templates lie in folder instead ("" for beside the program again).
void SetShippedTemplateFolder(const std::string& folder);

// Copies every shipped template ("*.fr3" of shippedFolder) that the data folder does not hold
// yet into it, each saved as every file of the program is (SaveTemp.h); never replaces one.
// Answers the names copied. A copy that fails is left out (the card then finds the shipped
// template, as before).
std::vector<std::string> InstallTemplates(const std::string& shippedFolder, const std::string& dataFolder);

// The file a card's stored template path names: a relative path in the data folder, else
// beside the program; an absolute path naming the shipped folder (where templates used to be
// kept) the data folder's copy of that name when there is one; any other absolute path as it
// stands. Both folders end in '/'. Empty for an empty path.
std::string FindTemplate(const std::string& stored, const std::string& dataFolder, const std::string& shippedFolder);
