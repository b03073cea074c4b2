#pragma once

// Property value types of the decorated controls. The enumerators keep the names the controls have always
// used in the program's forms, so they are plain (unscoped) enums.

enum TMoveWho { mwNone, mwSelf, mwParent };

enum TGradientStyle {
    gsHorizontal,
    gsVertical,
    gsVerticalCenter,
    gsHorizontalCenter,
    gsElliptic,
    gsRectangle
};

enum TBackGroundEffect {
    bdFlat,
    bdStretchImage,
    bdTileImage,
    bdUp,
    bdDown,
    bdLeft,
    bdRight,
    bdHorzIn,
    bdHorzOut,
    bdVertIn,
    bdVertOut
};

enum TTextEffect { tenone, teShadow, teRaised, teLowered, teEmbossed };

enum TTextRotation { trNone, TrUp, TrDown };

enum TVertAlign { vlTop, vlCenter, VlBottom };

enum TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
