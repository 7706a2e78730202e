# bench: audio
