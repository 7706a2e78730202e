# tests: Morv audio
