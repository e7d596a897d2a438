/*
 * Owns the process's single GameContext, building it on demand and dropping it on renew.
 */
#include "context/GameContext.h"

#include <memory>

namespace {

std::unique_ptr<GameContext>& instance() {
    static std::unique_ptr<GameContext> context;
    return context;
}

}  // namespace

GameContext& GameContext::current() {
    std::unique_ptr<GameContext>& context = instance();
    if (!context) context = std::make_unique<GameContext>();
    return *context;
}

// References obtained from current() dangle after this.
void GameContext::renew() { instance().reset(); }
