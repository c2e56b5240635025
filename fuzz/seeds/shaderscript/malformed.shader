// Keywords the engine reads on past, or takes in place of what was meant.
seed/malformed
{
	cull front
	sort
	deformVertexes wave 0 noise 0 1 0 1
	deformVertexes textures
	deformVertexes bulge 1
	deformVertexes spin
	{
		map seed/a.tga
		blendfunc GL_SRC_ALPHA
		rgbGen wave
		alphaGen wave noise 0 1
		tcGen sphere
		tcMod scroll 1
		tcMod "scale 2" 2
		tcMod stretch noise 1 0.2 0 1
		tcMod spin
		depthFunc always
		alphaFunc GE129
		rgbGen const ( 0.5 1
		alphaGen const
	}
	{
		rgbGen identity
	}
	{
		map seed/b.tga
		blendfunc GL_FOO GL_BAR
		alphaGen portal
	}
}

seed/strays
{
	{
		map seed/a.tga
		rgbGen const 1 0 0
	}
}
