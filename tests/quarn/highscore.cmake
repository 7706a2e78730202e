# tests: quarn highscores
vanto_test(quarn_highscore_tests SOURCES highscore/HighscoreListTest.cpp LIBS quarn)
