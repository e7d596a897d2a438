#pragma once

// The gallery's index.html: one section per screen, one row per state, and in each row the
// picture at every window shape and language, with the layout faults of that picture under it.

#include <string>
#include <vector>

struct ContactSheetEntry {
    std::string screen;
    std::string state;
    std::string shape;     // label
    std::string language;  // label
    std::string picture;   // path relative to the sheet
    std::vector<std::string> faults;
};

// Entries in catalogue order; false when the file cannot be written.
bool writeContactSheet(const std::string& path, const std::string& title,
                       const std::vector<ContactSheetEntry>& entries,
                       const std::vector<std::string>& trackFaults);
