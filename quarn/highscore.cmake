# quarn: highscore client
target_sources(quarn PRIVATE
  Score.cpp
  HighscoreList.cpp
  backend/HttpGet.cpp
)
