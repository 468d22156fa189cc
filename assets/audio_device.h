// When the platform lets the game open its audio device. Browsers hold sound
// back until the page has had a key, a click or a tap, and opening the audio
// there is a good part of the start-up, so in a browser the device opens at
// that first input instead of before the first frame.
#pragma once

// True on the desktop; in a browser, once the page has had a key, click or tap.
bool audioAllowed();
