#include "engine/core/ActionManager.h"

#include "engine/core/Node.h"
#include "engine/services/Log.h"

#include <algorithm>

namespace velk {

ActionManager::Entry* ActionManager::findEntry(const Node* target) {
    auto it = _index.find(target);
    return it == _index.end() ? nullptr : &_entries[it->second];
}

const ActionManager::Entry* ActionManager::findEntry(const Node* target) const {
    auto it = _index.find(target);
    return it == _index.end() ? nullptr : &_entries[it->second];
}

Action* ActionManager::addAction(Action* action, Node* target) {
    if (action == nullptr || target == nullptr) return nullptr;
    if (!action->isStopped() && action->getTarget() != target) {
        logWarning(
            "ActionManager: an action already running on another node was run again; running a "
            "copy");
        action = action->clone();
        if (action == nullptr) return nullptr;
    }
    RefPtr<Action> keep(action);
    Entry* entry = findEntry(target);
    if (entry == nullptr) {
        _index[target] = _entries.size();
        _entries.push_back(Entry{target, {}});
        entry = &_entries.back();
    }
    if (std::find(entry->actions.begin(), entry->actions.end(), keep) != entry->actions.end()) return action;
    entry->actions.push_back(keep);
    action->_firstFrame = _frame + 1;
    action->startWithTarget(target);
    return action;
}

void ActionManager::stopAt(Entry& entry, size_t position) {
    RefPtr<Action> action = entry.actions[position];
    if (!action) return;
    if (_updating) {
        entry.actions[position] = nullptr;
        _needsCompaction = true;
    } else {
        entry.actions.erase(entry.actions.begin() + static_cast<std::ptrdiff_t>(position));
    }
    action->stop();
}

void ActionManager::removeAction(Action* action) {
    if (action == nullptr) return;
    Entry* entry = findEntry(action->getOriginalTarget());
    if (entry == nullptr) return;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i].get() == action) {
            stopAt(*entry, i);
            break;
        }
    }
    if (!_updating) dropIfEmpty(action->getOriginalTarget());
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    Entry* entry = findEntry(target);
    if (entry == nullptr) return;
    // Stopping may run no game code, but keep the walk independent of the list anyway.
    // The entry is left empty, so the walk never touches its target again (it may be dying).
    std::vector<RefPtr<Action>> stopped;
    stopped.swap(entry->actions);
    if (_updating) _needsCompaction = true;
    if (!_updating) dropIfEmpty(target);
    for (const RefPtr<Action>& action : stopped) {
        if (action) action->stop();
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    Entry* entry = findEntry(target);
    if (entry == nullptr) return;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] && entry->actions[i]->getTag() == tag) {
            stopAt(*entry, i);
            break;
        }
    }
    if (!_updating) dropIfEmpty(target);
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
    Entry* entry = findEntry(target);
    if (entry == nullptr) return;
    for (size_t i = entry->actions.size(); i-- > 0;) {
        if (entry->actions[i] && entry->actions[i]->getTag() == tag) stopAt(*entry, i);
    }
    if (!_updating) dropIfEmpty(target);
}

void ActionManager::removeAllActions() {
    std::vector<const Node*> targets;
    for (const Entry& entry : _entries) targets.push_back(entry.target);
    for (const Node* target : targets) removeAllActionsFromTarget(target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Entry* entry = findEntry(target);
    if (entry == nullptr) return nullptr;
    for (const RefPtr<Action>& action : entry->actions) {
        if (action && action->getTag() == tag) return action.get();
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Entry* entry = findEntry(target);
    if (entry == nullptr) return 0;
    size_t count = 0;
    for (const RefPtr<Action>& action : entry->actions) count += action ? 1 : 0;
    return count;
}

void ActionManager::update(float dt) {
    _updating = true;
    // Targets and actions added during the walk wait for the next frame anyway; the bounds
    // keep the walk off the new entries.
    size_t targetCount = _entries.size();
    for (size_t i = 0; i < targetCount; ++i) {
        Node* target = _entries[i].target;
        if (_entries[i].actions.empty() || !target->isActive()) continue;
        RefPtr<Node> keepTarget(target);
        size_t actionCount = _entries[i].actions.size();
        // Stopping all actions of the target empties its list mid-walk (new ones may follow).
        for (size_t j = 0; j < actionCount && j < _entries[i].actions.size(); ++j) {
            RefPtr<Action> action = _entries[i].actions[j];
            if (!action || action->isStopped() || action->_firstFrame > _frame) continue;
            action->step(dt);
            // The step may have stopped this action (or all of them) or paused the target.
            if (_entries[i].actions.size() <= j || _entries[i].actions[j] != action) continue;
            if (action->isDone()) stopAt(_entries[i], j);
            if (!target->isActive()) break;
        }
    }
    _updating = false;
    compact();
}

void ActionManager::dropIfEmpty(const Node* target) {
    auto it = _index.find(target);
    if (it == _index.end()) return;
    size_t position = it->second;
    if (!_entries[position].actions.empty()) return;
    // Swap with the last entry, so dropping stays cheap when many nodes die at once.
    _index.erase(it);
    if (position + 1 != _entries.size()) {
        _entries[position] = std::move(_entries.back());
        _index[_entries[position].target] = position;
    }
    _entries.pop_back();
}

void ActionManager::compact() {
    if (!_needsCompaction) return;
    _needsCompaction = false;
    // In place and in order; the index only changes for entries that move or go, so a frame in
    // which an action ends allocates nothing.
    size_t kept = 0;
    for (size_t i = 0; i < _entries.size(); ++i) {
        Entry& entry = _entries[i];
        entry.actions.erase(std::remove(entry.actions.begin(), entry.actions.end(), nullptr),
                            entry.actions.end());
        if (entry.actions.empty()) {
            _index.erase(entry.target);
            continue;
        }
        if (kept != i) {
            _entries[kept] = std::move(entry);
            _index[_entries[kept].target] = kept;
        }
        ++kept;
    }
    _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(kept), _entries.end());
}

}  // namespace velk
