# quarn: graphics sources
target_sources(quarn PRIVATE
  backend/Image.cpp
  backend/graphics/Graphics.cpp
  backend/graphics/IndexBuffer.cpp
  backend/graphics/Program.cpp
  backend/graphics/Shader.cpp
  backend/graphics/VertexBuffer.cpp
  graphics/VertexStructure.cpp
)
