#pragma once

#include <cstdint>
#include <string>

namespace engine {

// An image a camera can draw into instead of the screen. Headless it only
// records its size and whether it has been created; the window front end
// gives it GPU storage, found again by id(). A copy is another image with
// an id of its own.
class RenderTexture {
public:
    RenderTexture();
    // depthBits: 0, 16 or 24 (others are kept as given and treated as 24 by the window).
    RenderTexture(int width, int height, int depthBits = 0, std::string name = {});
    RenderTexture(const RenderTexture& other);
    RenderTexture& operator=(const RenderTexture& other);

    std::string name;
    int width = 0;
    int height = 0;
    int depthBits = 0;
    bool isPowerOfTwo = false;

    // Creating an already created texture, or releasing one that is not, does nothing.
    void create() { m_created = true; }
    void release() { m_created = false; }
    bool isCreated() const { return m_created; }
    // Unique among the images of the run.
    std::uint64_t id() const { return m_id; }

private:
    static std::uint64_t nextId();

    std::uint64_t m_id;
    bool m_created = false;
};

} // namespace engine
