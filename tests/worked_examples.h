// The worked examples of the turn, typed by hand from the record format:
// a pick record (or none), a text record, and the record it is turned to.
// The unit tests run them through the reader, the end-to-end runner through
// the whole program; both read this one table. Change a row only when the
// record format itself changes.
#pragma once

namespace worked {

struct Turn {
    const char* name;
    const char* pick; // a pick record, or "" for none
    const char* text;
    const char* turned;
};

inline const Turn kTurns[] = {
    {"start", "hp1ch 101 51", "ch 100 50 40 0 \"ABC",
     "ch 100.000000000 50.000000000 39.392310120 6.945927107 \"ABC"},
    {"middle", "hp1ch 120 52", "ch 100 50 40 0 \"ABC",
     "ch 100.303844940 46.527036447 39.392310120 6.945927107 \"ABC"},
    {"end_turns_the_other_way", "hp1ch 139 49", "ch 100 50 40 0 \"ABC",
     "ch 100.607689880 56.945927107 39.392310120 -6.945927107 \"ABC"},
    {"start_and_middle_tie_to_start", "hp1ch 20 15", "ch 0 0 80 0 \"ABC",
     "ch 0.000000000 0.000000000 78.784620241 13.891854213 \"ABC"},
    {"middle_and_end_tie_to_end", "hp1ch 60 15", "ch 0 0 80 0 \"ABC",
     "ch 1.215379759 13.891854213 78.784620241 -13.891854213 \"ABC"},
    {"pick_on_the_middle", "hp1ch 40 0", "ch 0 0 80 0 \"ABC",
     "ch 0.607689880 -6.945927107 78.784620241 13.891854213 \"ABC"},
    {"no_pick_start", "", "ch 10 0 30 0 \"ABC",
     "ch 10.000000000 0.000000000 29.544232590 5.209445330 \"ABC"},
    {"no_pick_end", "", "ch -40 0 30 0 \"ABC",
     "ch -39.544232590 5.209445330 29.544232590 -5.209445330 \"ABC"},
    {"zero_vector", "", "ch 5 7 0 0 \"ABC",
     "ch 5.000000000 7.000000000 0.000000000 0.000000000 \"ABC"},
    // The road of one text: picked near its end, turned by -10 degrees
    // about its end (30, 0).
    {"road_of_one_text", "hp1ch 29 1", "ch 0 0 30 0 \"ABC",
     "ch 0.455767410 5.209445330 29.544232590 -5.209445330 \"ABC"},
};

// The restore block of a selection without attribute records.
inline const char kMarksBlock[] = "lg14\nly14\nlt20\nlc20\n";

} // namespace worked
