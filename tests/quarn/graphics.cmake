# tests: quarn graphics
