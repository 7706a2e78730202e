# tests: Morv core
