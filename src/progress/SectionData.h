#pragma once

// Level progress of the level mode: which levels are unlocked with their best score and stars,
// which chapters of the map are open, and the current level. Loaded once at start; every change
// writes the whole list back at once, so the saved text always matches memory.

#include "progress/SectionInfo.h"

#include <map>
#include <vector>

class SectionData {
public:
    static SectionData* CreateInstance();

    // Loads both lists and applies the start-up unlock rules.
    bool init();

    // Levels. A level is unlocked exactly when it has an entry.
    bool getSectionUnlock(int id) const;
    void setSectionUnlock(int id, int score, int star);
    const SectionInfo* getSectionInfo(int id) const;  // null for a locked level
    int getSectionPassStar(int id) const;
    int getSectionPassScore(int id) const;
    void setSectionPassStar(int id, int star);
    void setSectionPassScore(int id, int score);
    int getMaxUnlockSection() const;
    int getMaxPassSection() const;
    int getTotalStar() const;

    // Chapters, in unlock order.
    void setUnlockChapter(int id, bool unlocked);
    bool getUnlockChapter(int id) const;
    int getUnlockChapterNum() const;

    // The level the map marks and scrolls to (read and written directly).
    int getCurSection() const;
    void setCurSection(int id);

    // Persistence.
    void saveUnlockSectionList();
    void readUnlockSectionList();
    void saveUnlockChapterList();
    void readUnlockChapterList();

private:
    SectionData() = default;

    std::map<int, SectionInfo> _sections;
    std::vector<int> _chapters;
};
