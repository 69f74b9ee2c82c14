#pragma once

#include <initializer_list>
#include <string>

namespace engine::testing {

// SQL run on a database file behind the back of the code under test, each call on a
// connection of its own.

// Runs one statement, binding the texts given in order; "" on success, else SQLite's error.
std::string runSql(const std::string& path, const std::string& sql, std::initializer_list<std::string> texts = {});

// The first column of the first row, as stored; "" when there is none.
std::string querySql(const std::string& path, const std::string& sql);

}  // namespace engine::testing
