# tests: Morv graphics
