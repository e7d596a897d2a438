/*
 * Finds the feed by dynamic_cast, so a node of another type gives null.
 */
#include "shooter/EmitterFeed.h"

#include "chain/ChainReports.h"

#include "engine/core/Node.h"

EmitterFeed* EmitterFeed::running() { return dynamic_cast<EmitterFeed*>(ChainReports::runningNode()); }
