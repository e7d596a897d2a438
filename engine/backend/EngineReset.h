#pragma once

// The one reset of the engine's process-wide state, for a fresh context per test and for tools
// that run several games in one process. Afterwards the engine is as a fresh process has it:
// - the director with no scenes, timers, actions, listeners, view or view factory; the
//   autorelease pool empty;
// - the audio engine on a fresh recorder, nothing playing, ids starting again;
// - an empty in-memory store; both random generators and the particle seeds at their start-up
//   seeds; the system clock; the log analytics sink; the locale's language; no host and no
//   natives; no search paths and no writable path;
// - empty layout, particle, animation, frame, picture and font caches, and no layout text
//   lookup (the installed decoders stay).
// Left alone on purpose: the log's sink and level (a capture or tool owns them and puts them
// back), the current application object (it lives as long as the object does), and counters
// that only hand out fresh numbers (texture serials, node arrival stamps).

namespace velk {

void resetEngine();
// The services and caches alone (everything after the director and the audio engine above), for
// a fresh game on an engine whose director, view and sound keep running. Objects waiting in the
// autorelease pool stay there.
void resetEngineServices();

}  // namespace velk
