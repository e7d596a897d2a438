#pragma once

// Decodes, as a level is set up, every picture its play can draw: balls of every colour with
// their effects and skills, the fire of a crush, the ice, burst and slow-down animations, the
// laser, the score and combo pop-ups, the start trail, the revival banner, the lit stars and the
// shooters' aim. A frame of play then never stops to decode a picture the first time it is
// shown. Pictures stay in the texture cache, so the next level pays nothing. The dialogs that
// end a level are not among them: the loading screen has read their layouts before the first
// level.

class LevelPictures {
public:
    static void preload();
};
