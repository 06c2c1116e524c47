#ifndef ZYLIMAGECACHE_H
#define ZYLIMAGECACHE_H

#include <map>
#include <string>
#include <vector>

namespace Zyl
{

class Image;

// The process-wide map from image names to images, so that loading one file
// twice gives one image. It holds plain pointers: an image takes its own
// entry out when it is renamed or destroyed. The map is made on first use
// and destroyed at process exit; after that every operation does nothing
// (insert and remove report failure, look-ups find nothing), so images that
// die late in the exit are safe.
class ImageCache
{
public:
    // False when the name is null or already taken (the entry stays) or the
    // map is gone.
    static bool Insert (const char* acName, Image* pkImage);
    static Image* Find (const char* acName);
    // Erases the entry under the name, whichever image it holds; true while
    // the map exists.
    static bool Remove (const char* acName);
    // Erases every entry that holds the image, whatever its name is now.
    static void Forget (const Image* pkImage);

    // For tests: the names in the map, in order, and a way to start afresh.
    static std::vector<std::string> GetNames ();
    static void Clear ();

private:
    typedef std::map<std::string, Image*> Map;
    static Map* Instance ();
};

}

#endif
