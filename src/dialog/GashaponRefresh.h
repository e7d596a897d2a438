#pragma once

// The gashapon dialog's start button, redrawn by dialogs that hand out tokens while it is open.
// The gashapon implements it; others find it as the running scene's child "GashaponDialog".

class GashaponRefresh {
public:
    virtual ~GashaponRefresh() = default;

    virtual void updateBtnStart() = 0;

    // The open gashapon of the running scene, or null.
    static GashaponRefresh* find();
};
