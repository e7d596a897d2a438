#pragma once

// The level map's notice that progress is not being saved, and why: a damaged, newer,
// read-only or unopenable profile (its file is named: it is kept as it was), no folder for a
// profile, or a disk that refused a save. The map shows it once per run, when the store
// reports trouble; a run kept in memory on purpose (headless without a profile) has none.

#include "dialog/BaseDialog.h"

#include "engine/services/UserDefault.h"

class SaveNoticeDialog : public BaseDialog {
public:
    static SaveNoticeDialog* create(const velk::UserDefault::Report& report, float delay);
    using BaseDialog::init;
    bool init(const velk::UserDefault::Report& report, float delay);

    // The language-table text of a reason: 802 to 807; 0 for none.
    static int reasonTextId(velk::UserDefault::Trouble trouble);
    static constexpr int kTitleText = 801;

protected:
    friend class BaseDialog;  // its factory constructs
    SaveNoticeDialog() = default;
};
