// The scientific screens of the chart sequence, with their sample data: a
// least-squares fit of depth and salinity readings, a semi-logarithmic and
// a log-log chart, and four surfaces. They follow the business charts and
// end the sequence; after the last one the program ends.
//
// Options a screen changes stay changed for the screens after it (TitleColour
// 9 and CharSize 12 from the fit on, GridColour 7 from the semi-log chart on,
// DrawFrame 0 and the view angles 80 and 60 for the surfaces). The charts'
// arrays (points, labels, heights, cell colours) live with the running
// program (console::rt().local) from one screen to the next, as the axis
// titles of the semi-log chart stay for the log-log chart.
//
// Prompts: PromptForKey (steady) after the fit and the two log charts,
// WaitForKey (blinking, clearing the screen) after each surface; Escape at
// any of them ends the program at once (prompts.hpp).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console/array.hpp"

namespace showplot {

// Screens 8 to 11 in their order: ShowCurveFitting, ShowSemiLogChart,
// ShowLogLogChart, ShowSurfaces.
void RunScienceSteps();

// The raw depth and salinity readings as points, then the third- and
// sixth-order fits computed while "Fitting raw data" shows, drawn over the
// raw-data chart without clearing the screen while "Drawing fitted data"
// shows; the message goes, a steady prompt, "Prepare For_Semi-Log Graph" in
// a box, a steady prompt.
void ShowCurveFitting();

// y = 2e^(3x) for x = 0.1 .. 1.0 on a logarithmic y axis, with a grid; then
// "The next Log-Log graph_shows how tricky_they are" in a box.
void ShowSemiLogChart();

// y = 2x^3 for x = 1.7 .. 5.2 on logarithmic axes.
void ShowLogLogChart();

// "The_Twister", "One Sheet" and "Sine Wave" as meshes and "The Hill" as
// columns, each after "Calculating some sample data . . .".
void ShowSurfaces();

// The parts of the curve-fitting screen, for the screen and its tests.
//
// The messages of the fit: on the CGA (VideoMode 6) plain text at row 25,
// column 1, written over whatever stood there; elsewhere a box centred a
// quarter down the screen (frame colour 9, text colour 14, a 2-pixel frame).
void ShowFitMessage(std::string_view message);
// Replaces the message by another: the text over it on the CGA, elsewhere
// the new message's box erased (colour 0) and drawn.
void ReplaceFitMessage(std::string_view message);
// Takes the message off: blanks over it on the CGA, its box erased to colour
// 0 elsewhere.
void RemoveFitMessage(std::string_view message);

// The title of the raw-data chart's depth axis: "Depth (Meters)", none on
// the CGA (VideoMode 6).
std::string depthTitle(int16_t videoMode);

// The sample data of the surfaces: the heights of each of the four and its
// cell colours, by VideoMode where the colours depend on it.
struct Surface {
  console::Array<float> heights;
  console::Array<int16_t> cellColours;
};
Surface twister(int16_t videoMode);
Surface oneSheet();
Surface sineWave();
// The hill takes its heights from the run-time's random numbers, which are
// never reseeded: the same hill on every run.
Surface hill();

// The colours of the hill's height bands (elements 1..6; 0 unused), and
// the band of a height: round(h / 9 + 1), with every height from 49.5 up
// in band 6.
inline constexpr int16_t kHillBands = 6;
int16_t hillBandColour(float height);

}  // namespace showplot
