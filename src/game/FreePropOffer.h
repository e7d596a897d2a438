#pragma once

// The prop a start dialog offers for free (the first start of level 6). The dialog passes it to
// the game like any other selected prop; the game asks here whether the start it is setting up
// carries the offer, and then does not charge that prop. Kept in memory only: a new start
// dialog replaces it, and the first level start for its level spends it.

class FreePropOffer {
public:
    // Remembers [prop] as free for the next start of [level]; prop 0 forgets any offer.
    static void offer(int level, int prop);
    static void clear();
    // The prop offered for [level], or 0.
    static int offered(int level);
    // For the game starting [level]: the free prop (0 for none), and the offer is spent. An
    // offer for another level is kept.
    static int take(int level);

private:
    // The game context's offer, made on first use.
    static FreePropOffer& current();

    int _level = 0;
    int _prop = 0;
};
