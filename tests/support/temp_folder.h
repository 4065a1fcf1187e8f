/*
 * Makes a folder under the system temp folder, named from two random_device draws. The destructor
 * removes it with all its contents, and copying is deleted so that one object owns the folder.
 */
#pragma once
// A fresh folder under the system temp folder, removed with the object.

#include <filesystem>
#include <random>
#include <string>

namespace dormica::test {

class TempFolder {
public:
    TempFolder()
    {
        std::random_device rd;
        m_path = std::filesystem::temp_directory_path() / ("dormica-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder()
    {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

} // namespace dormica::test
