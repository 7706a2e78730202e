# tests: quarn highscore
