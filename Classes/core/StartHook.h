#pragma once

// The game's entry: the host calls it once, before anything else of the game runs. It
// creates the application object and hands the Java VM on to the analytics sink.
void onEngineStart();
