// Every stage keyword the engine reads, each in a stage of its own.
seed/stages
{
	cull back
	sort seeThrough
	nopicmip
	polygonOffset
	deformVertexes bulge 2 3 4
	deformVertexes normal 0.5 1.5
	deformVertexes move 0 0 2 triangle 0 1 0.5 2
	{
		clampmap seed/a.tga
		blendfunc GL_SRC_ALPHA GL_ONE_MINUS_SRC_ALPHA
		alphaFunc GE128
		depthWrite
		rgbGen wave square 0.25 0.75 0.1 3
		alphaGen wave inversesawtooth 0 1 0 0.5
	}
	{
		animMap 4 seed/f1.tga seed/f2.tga seed/f3.tga
		blendfunc gl_dst_color gl_src_color
		depthFunc equal
		rgbGen const ( 0.2 0.4 1.6 )
		alphaGen const 0.75
		tcGen vector ( 0.01 0 0 ) ( 0 0.02 0 )
	}
	{
		map $whiteimage
		blendfunc add
		rgbGen vertex
		alphaGen lightingSpecular
		tcGen environment
		detail
	}
	{
		map seed/b.tga
		blendfunc filter
		rgbGen oneMinusEntity
		alphaGen portal 300
		alphaFunc LT128
	}
	{
		map $lightmap
		blendfunc GL_ZERO GL_ONE_MINUS_SRC_COLOR
		rgbGen exactVertex
		alphaGen oneMinusVertex
	}
	{
		map seed/c.tga
		blendfunc GL_ONE_MINUS_DST_ALPHA GL_DST_ALPHA
		rgbGen oneMinusVertex
		alphaGen oneMinusEntity
		alphaFunc GT0
	}
}

seed/tcmods
{
	{
		map seed/d.tga
		rgbGen lightingDiffuse
		tcMod turb 0 0.1 0.25 0.5
		tcMod rotate -37
		tcMod stretch sawtooth 1 0.5 0 0.25
		tcMod transform 1 0.5 -0.5 1 0.125 0.25
	}
	{
		map seed/e.tga
		blendfunc blend
		rgbGen entity
		alphaGen entity
		tcMod scale 3 0.5
		tcMod turb 1 0.2 0 2
		tcMod scroll 0.33 -1.7
		tcMod entityTranslate
	}
}

seed/collapse
{
	{
		map $lightmap
		rgbGen identity
	}
	{
		map seed/f.tga
		blendfunc filter
	}
	{
		map seed/g.tga
		blendfunc add
		rgbGen identity
	}
	{
		map seed/h.tga
		blendfunc add
		rgbGen identity
	}
}

seed/sky
{
	skyparms seed/env 0 -
	surfaceparm sky
	surfaceparm nodlight
	clampTime 4
}
