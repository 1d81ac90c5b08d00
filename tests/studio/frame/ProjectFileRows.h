#pragma once
// What a project file holds, as rows of text, and whether what a save would write now differs
// from the file: a copy saved beside it, compared table by table.
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Project/CProject.h"
#include "teppaobj/CUnicodeString.h"

// The rows of every table of a project file as text, the image folder left out (a copy saved
// without its images names the original's folder).
inline std::map<std::string, std::vector<std::string>> ProjectFileRows(const std::string& path)
{
    std::map<std::string, std::vector<std::string>> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot read " << path;
        sqlite3_close(db);
        return rows;
    }
    for (const char* table : {"project_info", "objects", "pages", "page_data"}) {
        sqlite3_stmt* query = nullptr;
        const std::string sql = std::string("SELECT * FROM ") + table;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &query, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "no table " << table << " in " << path;
            continue;
        }
        while (sqlite3_step(query) == SQLITE_ROW) {
            std::string row;
            for (int column = 0; column < sqlite3_column_count(query); column++) {
                const void* bytes = sqlite3_column_blob(query, column);
                row += std::string(static_cast<const char*>(bytes ? bytes : ""), sqlite3_column_bytes(query, column)) + '\x1f';
            }
            if (std::string(table) == "project_info" && row.starts_with("image_folder\x1f")) continue;
            rows[table].push_back(row);
        }
        sqlite3_finalize(query);
        std::sort(rows[table].begin(), rows[table].end());
    }
    sqlite3_close(db);
    return rows;
}

// Whether a copy of `project` saved now (into `scratch`, emptied first) holds other rows than
// its file at `path`.
inline bool SavedCopyDiffers(CProject* project, const std::string& path, const std::filesystem::path& scratch)
{
    const std::filesystem::path copy = scratch / "Check.zqm";
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    project->SaveCopy(TObj::CUnicodeString(copy.string()), false);
    return ProjectFileRows(copy.string()) != ProjectFileRows(path);
}
