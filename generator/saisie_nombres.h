// SPDX-License-Identifier: GPL-3.0-or-later
// The two number boxes of the window: thumbnails per choice frame (Text5, a whole number
// from 4 to 32) and seconds per slideshow photo (Text6, from 2 to 60, decimals allowed).
// While typing, a box accepts only what can still become such a number; when editing ends
// (Enter, focus leaving, the run starting) the text is corrected, and a value brought back
// into its range is said in a message, so nothing changes behind the user's back.
#pragma once

#include <string>

namespace galerion {

// True when the text, as typed so far, can still become a number of that box: digits only
// for Text5; digits with at most one decimal separator ("." or ",") and two decimals for
// Text6. The empty text is accepted (the user is erasing).
bool saisie_text5_possible(const std::string& texte);
bool saisie_text6_possible(const std::string& texte);

// The text a box shows once editing ends, and the message when the value had to change.
struct Correction {
  std::string texte;
  std::string message;  // empty when the value stands as typed
};

// Text5: the whole number clamped to 4..32; an empty box becomes "4".
Correction corriger_text5(const std::string& texte);

// Text6: the number clamped to 2..60, written with a point (what the slideshow page reads);
// an empty box becomes "2".
Correction corriger_text6(const std::string& texte);

// The delay the slideshow page receives: always a plain number from 2 to 60 ("4", "2.5"),
// whatever the text held.
std::string duree_diaporama(const std::string& text6);

}  // namespace galerion
