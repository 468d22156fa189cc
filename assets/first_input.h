// Whether the page has had its first key, click or tap. Browsers hold sound
// back until then, and opening the audio there is a good part of the start-up,
// so in a browser the audio opens at that first input, and no sound or music
// is loaded before it. The desktop is past it from the start: its audio opens
// at start-up.
#pragma once

// True on the desktop; in a browser, once the page has had a key, click or tap.
bool pastFirstInput();
