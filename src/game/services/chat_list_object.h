// The parts of one chat bubble of the message view, which lays them out: the avatar's frame and
// picture, the text that sizes the bubble and the one shown in it, the bubble, the sticker and the time.
#pragma once

#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace hb {

class ChatListObject : public Component {
    HB_COMPONENT(ChatListObject)
  public:
    Handle<Object> avatar;
    Handle<Text> parentText;
    Handle<UiImage> chatbarImage;
    Handle<Text> childText;
    Handle<UiImage> userImage;
    Handle<UiImage> sticker;
    Handle<Text> time;
};

}  // namespace hb
