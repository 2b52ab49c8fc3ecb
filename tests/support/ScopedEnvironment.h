/*
 * Copies and unsets the named variables in the constructor; the destructor walks the saved list
 * and sets each again or removes it, undoing what the test did to them in between.
 */
#pragma once
// Environment variables that a test changes: unset when the object is made, given back when it goes.

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TScopedEnvironment {
public:
    TScopedEnvironment(std::initializer_list<const char*> Names)
    {
        for (const char* name : Names) {
            const char* value = std::getenv(name);
            // Copied before unsetenv, since getenv's pointer refers to the environment itself. An
            // empty optional marks a variable that did not exist, which differs from one set to an
            // empty value.
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    ~TScopedEnvironment()
    {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    TScopedEnvironment(const TScopedEnvironment&) = delete;
    TScopedEnvironment& operator=(const TScopedEnvironment&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
