#pragma once

// Which view of the file display shows the current file: a picture, a grid of pictures, the media
// player (video or sound), a text, or a font or web page.
enum class ViewKind : unsigned char
{
    Picture,
    Grid,
    Media,
    Text,
    FontOrWeb
};
