# quarn: painter sources
target_sources(quarn PRIVATE
  Color.cpp
  Painter.cpp
  PainterQuads.cpp
  ShaderPainter.cpp
  ImageShaderPainter.cpp
  ColoredShaderPainter.cpp
  TextShaderPainter.cpp
  Tovask.cpp
)
