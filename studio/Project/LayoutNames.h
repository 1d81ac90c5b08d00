#pragma once
// Layout names (the classes of a classifier project) made from the folders page images came
// from, or from layout project files found beside images.
#include <map>

#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IClassification.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"

class CProject;

// A new layout name called `name`; a non-empty `source` goes into its comment.
TObj::CPtr<MorvathStudio::IClassificationPraxelName> CreateSourcePraxelName(CProject& project, const TObj::CUnicodeString& name,
    const TObj::CUnicodeString& source);

using CPraxelNamesByFolder = std::map<TObj::CUnicodeString, TObj::CPtr<MorvathStudio::IClassificationPraxelName>>;
// One layout name per folder path, named after the folder; a name the engine gives that
// belongs to another folder of the list goes to that folder.
void CreatePraxelNamesForFolders(CProject& project, const TObj::CArray<TObj::CUnicodeString>& folders, CPraxelNamesByFolder& names);
